#pragma once
// The sandbox store: a stand-in for the platform's in-app store where there is none (the
// desktop). It knows the four gold products (identifiers ending "_01" to "_04": 100, 400, 1400
// and 3200 gold), takes no money, and answers on the main thread at the next frame, so that the
// gold shop can be played and tested end to end. Every answer is logged as the sandbox's.
#include <deque>
#include <functional>
#include <string>

#include "ZuStore.h"

class ZuSandboxStore : public ZuIAPBackend {
public:
    struct Product {
        int suffix;  // 1..4
        int gold;
        const char* title;
        const char* price;
    };
    static const Product kProducts[4];
    // The product an identifier names ("<store number>_0n"), or null.
    static const Product* find(const std::string& id);

    const char* name() const override { return "sandbox"; }
    void purchase(const std::string& id, ZuIAPDelegate* delegate) override;
    void getInfo(const std::set<std::string>& ids, ZuIAPDelegate* delegate) override;

    // Whether the next purchases succeed (the default) or are cancelled, to try the failure path.
    void setPurchasesSucceed(bool on) { succeed_ = on; }
    bool purchasesSucceed() const { return succeed_; }

private:
    // Queues an answer for the next frame; a delegate that is also an engine object is kept
    // alive until then.
    void answerLater(ZuIAPDelegate* delegate, std::function<void(ZuIAPDelegate*)> answer);
    bool succeed_ = true;
};
