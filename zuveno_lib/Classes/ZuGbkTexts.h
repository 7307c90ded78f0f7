#pragma once
// The framework's own Chinese developer texts, kept in GBK (code page 936) as the message
// boxes expect them; zu_msg_gbk converts them to UTF-8 for display. The comment above each
// constant gives the text as it reads.

// 没有调用下面语句，请先调用。
inline constexpr const char* kZuGbkNotCalledFirst = "\xc3\xbb\xd3\xd0\xb5\xf7\xd3\xc3\xcf\xc2\xc3\xe6\xd3\xef\xbe\xe4\xa3\xac\xc7\xeb\xcf\xc8\xb5\xf7\xd3\xc3\xa1\xa3";
// 也没有调用zu_set_landscape(bool)
inline constexpr const char* kZuGbkNoSetLandscape = "\xd2\xb2\xc3\xbb\xd3\xd0\xb5\xf7\xd3\xc3zu_set_landscape(bool)";
// 只可用于1280*768或768*1280资源，其他资源不通用，请手写缩放比
inline constexpr const char* kZuGbkAutoScaleOnly1280 = "\xd6\xbb\xbf\xc9\xd3\xc3\xd3\xda" "1280*768\xbb\xf2" "768*1280\xd7\xca\xd4\xb4\xa3\xac\xc6\xe4\xcb\xfb\xd7\xca\xd4\xb4\xb2\xbb\xcd\xa8\xd3\xc3\xa3\xac\xc7\xeb\xca\xd6\xd0\xb4\xcb\xf5\xb7\xc5\xb1\xc8";
// 锚点需要居中0.5, 0.5处
inline constexpr const char* kZuGbkAnchorMustCentre = "\xc3\xaa\xb5\xe3\xd0\xe8\xd2\xaa\xbe\xd3\xd6\xd0" "0.5, 0.5\xb4\xa6";
// ●●  头文件与库文件不对应。  ●●
inline constexpr const char* kZuGbkVersionMismatch = "\xa1\xf1\xa1\xf1  \xcd\xb7\xce\xc4\xbc\xfe\xd3\xeb\xbf\xe2\xce\xc4\xbc\xfe\xb2\xbb\xb6\xd4\xd3\xa6\xa1\xa3  \xa1\xf1\xa1\xf1";
// 取不到INI文件数据
inline constexpr const char* kZuGbkIniNoData = "\xc8\xa1\xb2\xbb\xb5\xbdINI\xce\xc4\xbc\xfe\xca\xfd\xbe\xdd";
// 取不到INI文件数据, ini file name=%s
inline constexpr const char* kZuGbkIniNoDataName = "\xc8\xa1\xb2\xbb\xb5\xbdINI\xce\xc4\xbc\xfe\xca\xfd\xbe\xdd, ini file name=%s";
// 取不到INI文件数据, file=%s
inline constexpr const char* kZuGbkIniNoDataFile = "\xc8\xa1\xb2\xbb\xb5\xbdINI\xce\xc4\xbc\xfe\xca\xfd\xbe\xdd, file=%s";
// 手机上需要加密INI
inline constexpr const char* kZuGbkIniMustScramble = "\xca\xd6\xbb\xfa\xc9\xcf\xd0\xe8\xd2\xaa\xbc\xd3\xc3\xdcINI";
// 手机上需要加密INI, ini file name=%s
inline constexpr const char* kZuGbkIniMustScrambleName = "\xca\xd6\xbb\xfa\xc9\xcf\xd0\xe8\xd2\xaa\xbc\xd3\xc3\xdcINI, ini file name=%s";
// 重复键key
inline constexpr const char* kZuGbkIniDuplicateKey = "\xd6\xd8\xb8\xb4\xbc\xfckey";
// 重复键key, section=%s, key=%s, line=
inline constexpr const char* kZuGbkIniDuplicateKeyText = "\xd6\xd8\xb8\xb4\xbc\xfckey, section=%s, key=%s, line=";
// 不非法INI格式
inline constexpr const char* kZuGbkIniMalformed = "\xb2\xbb\xb7\xc7\xb7\xa8INI\xb8\xf1\xca\xbd";
// 不非法INI格式, line=
inline constexpr const char* kZuGbkIniMalformedText = "\xb2\xbb\xb7\xc7\xb7\xa8INI\xb8\xf1\xca\xbd, line=";
// 找不到节section
inline constexpr const char* kZuGbkIniNoSection = "\xd5\xd2\xb2\xbb\xb5\xbd\xbd\xdasection";
// 找不到节section, ini=%s, section=%s
inline constexpr const char* kZuGbkIniNoSectionText = "\xd5\xd2\xb2\xbb\xb5\xbd\xbd\xdasection, ini=%s, section=%s";
// 找不到键key
inline constexpr const char* kZuGbkIniNoKey = "\xd5\xd2\xb2\xbb\xb5\xbd\xbc\xfckey";
// 找不到键key, ini=%s, section=%s, key=%s
inline constexpr const char* kZuGbkIniNoKeyText = "\xd5\xd2\xb2\xbb\xb5\xbd\xbc\xfckey, ini=%s, section=%s, key=%s";
// 中文
inline constexpr const char* kZuGbkSelfCheckPrefix = "\xd6\xd0\xce\xc4";
