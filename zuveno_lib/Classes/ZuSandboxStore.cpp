/*
 * Answers purchases and product queries from a fixed table. Each request writes its log line at
 * once and then queues its callbacks through answerLater, so the delegate is not called from
 * inside the request.
 */
#include "ZuSandboxStore.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace {
constexpr const char* kTag = "sandbox-store";
}

const ZuSandboxStore::Product ZuSandboxStore::kProducts[4] = {
    {1, 100, "100 Gold", "$0.99"},
    {2, 400, "400 Gold", "$1.99"},
    {3, 1400, "1400 Gold", "$4.99"},
    {4, 3200, "3200 Gold", "$9.99"},
};

const ZuSandboxStore::Product* ZuSandboxStore::find(const std::string& id) {
    // "<digits>_0n": the app's store number, then the product number.
    size_t us = id.rfind('_');
    // The tail must be exactly an underscore, a 0 and one more character: "57_03" gives suffix 3,
    // while "57_13" and "_03" are refused.
    if (us == std::string::npos || us == 0 || id.size() - us != 3 || id[us + 1] != '0') return nullptr;
    for (size_t i = 0; i < us; ++i)
        if (id[i] < '0' || id[i] > '9') return nullptr;
    int n = id[us + 2] - '0';
    for (const Product& p : kProducts)
        if (p.suffix == n) return &p;
    return nullptr;
}

void ZuSandboxStore::answerLater(ZuIAPDelegate* delegate, std::function<void(ZuIAPDelegate*)> answer) {
    // The cast yields null for a delegate that is no engine object; such a delegate must outlive
    // the queued answer by itself.
    engine::RefPtr<engine::Ref> keep(dynamic_cast<engine::Ref*>(delegate));
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([keep, delegate, answer]() {
        (void)keep;
        if (delegate) answer(delegate);
    });
}

void ZuSandboxStore::purchase(const std::string& id, ZuIAPDelegate* delegate) {
    const Product* p = find(id);
    // Decided now, so a later setPurchasesSucceed does not change an answer already queued.
    bool ok = p && succeed_;
    if (ok) ENGINE_LOGI(kTag, "purchase of %s (%d gold): completed by the sandbox store, no money taken", id.c_str(), p->gold);
    else ENGINE_LOGI(kTag, "purchase of %s: %s", id.c_str(), p ? "cancelled (sandbox set to fail)" : "unknown product");
    answerLater(delegate, [id, ok](ZuIAPDelegate* d) {
        if (ok) {
            d->iapcb_purchase(id);
            d->iapcb_purchaseOK();
        } else {
            d->iapcb_purchaseCancel(id);
            d->iapcb_purchaseFailed();
        }
    });
}

void ZuSandboxStore::getInfo(const std::set<std::string>& ids, ZuIAPDelegate* delegate) {
    ENGINE_LOGI(kTag, "product information for %zu products from the sandbox store", ids.size());
    // ids is captured by value because the caller's set may be gone by then. An unknown id does
    // not end the loop, and the closing OK comes even for an empty set.
    answerLater(delegate, [ids](ZuIAPDelegate* d) {
        for (const std::string& id : ids) {
            if (const Product* p = find(id)) __zu_iap_answer_product_info(d, id, p->title, p->price, ids);
            else d->iapcb_product_infoInvalidID(id);
        }
        d->iapcb_product_infoOK();
    });
}
