#pragma once
// The store interface: product information and purchases through the platform's in-app store,
// answered as calls on a ZuIAPDelegate on the main thread (possibly before the request returns).
// The store itself is a back end: the Java host's on a phone, the sandbox store on the desktop.
#include <memory>
#include <set>
#include <string>

// The answers of the store. Every base implementation does nothing.
class ZuIAPDelegate {
public:
    virtual ~ZuIAPDelegate() = default;
    virtual void iapcb_purchase(std::string id) {}
    virtual void iapcb_purchaseCancel(std::string id) {}
    virtual void iapcb_purchaseOK() {}
    virtual void iapcb_purchaseFailed() {}
    virtual void iapcb_restored(std::string id) {}
    virtual void iapcb_restoreOK() {}
    virtual void iapcb_restoreFailed() {}
    virtual void iapcb_product_info(std::string id, std::string title, std::string price, std::set<std::string> ids) {}
    virtual void iapcb_product_infoInvalidID(std::string id) {}
    virtual void iapcb_product_infoOK() {}
    virtual void iapcb_product_infoFailed() {}
};

// A store service. It answers each request exactly once, in the documented order, on the main
// thread: a purchase with iapcb_purchase(id) + iapcb_purchaseOK() or iapcb_purchaseCancel(id) +
// iapcb_purchaseFailed(); an information request with one iapcb_product_info (or
// iapcb_product_infoInvalidID) per product in set order, then iapcb_product_infoOK(), or
// iapcb_product_infoFailed(). Product answers go through __zu_iap_answer_product_info.
class ZuIAPBackend {
public:
    virtual ~ZuIAPBackend() = default;
    virtual const char* name() const = 0;
    virtual void purchase(const std::string& id, ZuIAPDelegate* delegate) = 0;
    virtual void getInfo(const std::set<std::string>& ids, ZuIAPDelegate* delegate) = 0;
};

// True: the game's store features are present.
bool zu_is_have_iap();
// Starts the purchase of product id; returns 1.
int zu_iap_purchase(std::string id, ZuIAPDelegate* delegate);
// Asks for the information of every product in ids. 0 (after a message box) when ids is empty or
// the framework is not initialised yet; otherwise 1.
int zu_iap_getinfo(std::set<std::string> ids, ZuIAPDelegate* delegate);
// A price text reduced to what the bitmap fonts can show: printable ASCII, the pound, yen, euro
// signs and the Cyrillic er stay; the full-width yen becomes the yen; anything else a space.
std::string zu_limit_iapinfo_price_char(std::string price);

// The store in use; the platform's default until another is installed. Owned by the framework.
ZuIAPBackend* zu_iap_backend();
// Installs a store (null restores the platform's default).
void zu_iap_set_backend(std::unique_ptr<ZuIAPBackend> backend);
// The platform's default store (the sandbox on the desktop).
std::unique_ptr<ZuIAPBackend> __zu_platform_iap_backend();
// Delivers one product's information to delegate, the price cleaned for display.
void __zu_iap_answer_product_info(ZuIAPDelegate* delegate, const std::string& id, const std::string& title,
                                  const std::string& price, const std::set<std::string>& ids);
