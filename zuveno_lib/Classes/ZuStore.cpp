#include "ZuStore.h"

#include "ZuContext.h"
#include "ZuInit.h"
#include "ZuMessage.h"
#include "ZuText.h"
#include "engine/base/Log.h"

// The store back end of the framework's run.
struct ZuStoreState {
    std::unique_ptr<ZuIAPBackend> backend;
};

namespace {
std::unique_ptr<ZuIAPBackend>& backend() { return zu_context().store.get().backend; }

bool keepsAsIs(wchar_t c) {
    return (c >= 32 && c <= 126) || c == 0x00A3 || c == 0x00A5 || c == 0x0440 || c == 0x20AC;
}
}  // namespace

bool zu_is_have_iap() { return true; }

ZuIAPBackend* zu_iap_backend() {
    if (!backend()) {
        backend() = __zu_platform_iap_backend();
        ENGINE_LOGI("zuveno", "store: using the %s store", backend() ? backend()->name() : "(none)");
    }
    return backend().get();
}

void zu_iap_set_backend(std::unique_ptr<ZuIAPBackend> next) { backend() = std::move(next); }

int zu_iap_purchase(std::string id, ZuIAPDelegate* delegate) {
    ZuIAPBackend* store = zu_iap_backend();
    if (store) {
        store->purchase(id, delegate);
    } else if (delegate) {
        delegate->iapcb_purchaseCancel(id);
        delegate->iapcb_purchaseFailed();
    }
    return 1;
}

int zu_iap_getinfo(std::set<std::string> ids, ZuIAPDelegate* delegate) {
    if (ids.empty()) {
        zu_msg_utf8("error", "must size()!=0");
        return 0;
    }
    if (!s_zu_init_called) {
        zu_msg_utf8("", "PageData's zu_iap_getinfo cannot call before any scene initialization");
        return 0;
    }
    ZuIAPBackend* store = zu_iap_backend();
    if (store) store->getInfo(ids, delegate);
    else if (delegate) delegate->iapcb_product_infoFailed();
    return 1;
}

std::string zu_limit_iapinfo_price_char(std::string price) {
    std::wstring text = zu_utf8_to_wchar(price);
    bool changed = false;
    for (wchar_t& c : text) {
        if (keepsAsIs(c)) continue;
        c = c == 0xFFE5 ? wchar_t(0x00A5) : L' ';
        changed = true;
    }
    // Malformed bytes decode to '?', which keepsAsIs accepts, so changed alone would miss them.
    // The zu_isutf8 test makes such a price return re-encoded instead of with its broken bytes.
    if (!changed && zu_isutf8(price)) return price;
    return zu_wchar_to_utf8(text);
}

void __zu_iap_answer_product_info(ZuIAPDelegate* delegate, const std::string& id, const std::string& title,
                                  const std::string& price, const std::set<std::string>& ids) {
    if (delegate) delegate->iapcb_product_info(id, title, zu_limit_iapinfo_price_char(price), ids);
}
