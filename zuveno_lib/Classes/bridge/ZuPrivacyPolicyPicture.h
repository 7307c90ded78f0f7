#pragma once
// The privacy-policy button's picture (289 x 41 PNG), in shifted Base64 (V2).
// Made by make_privacy_picture.py; do not edit.
constexpr int kZuPrivacyPolicyPictureWidth = 289;
constexpr int kZuPrivacyPolicyPictureHeight = 41;
constexpr const char kZuPrivacyPolicyPicture[] =
    "kFpbVyAgMyYfIiU1dHZ1hjc6PmFDRkl1V1hVWFvYmgMpam1xCr+9vdP6X3Voz99Xx6ojcb9J9HqO/XdWEJE5tpaOnKKKF/4w"
    "lVsnVjV91NZvt3velfz2VBslREEdsGq6O+v11H3AmqBhZwpofc/jtmfzlamU7rUEE4q5nsXQjaaarraaZCAkmz2+TvGTns3o"
    "IrkR/EojwC24MRbo7WLNp5YKb4AT+prDIGYWbgjgiGzGQxiHHeQWXP6XPApL8Fplqyeck1d3YZ1npHViYmbAMvVf5NWySLAb"
    "7gd7CYDY3MT7G2NknTHkavIrounP79kV3xztYvNqCUB1wp9B5S6qrUxFmAQHreBHFfHpHehBtBjxfUWCU8hZ0G9WdmCchtuK"
    "Wz4E8soTzlgIUkn9DF59CR6qIcCnx7Htt/TFOstCLwBuc4tV9Ev25Kxcg9VJkECyeA8/EIXWpxTEiyxVnz4lRS+XsADHcaCT"
    "HBC1L+gl7iN1FCovthU8Ui6dt4C9jgNU3orOmNWmCznX5OMZ7gAm8jIGDy9DBu313eJd/KDf43WLIi0QhQoABEWU5wDLVmMf"
    "k5pByShir41H3ftXMwW/X6E8rVFTVllcqKezrBmw0fY="
    ;
