#include "table/table_anim.hpp"

#include <memory>

#include "core/whatoo_utility.hpp"
#include "engine/engine.hpp"
#include "table/count_up.hpp"

namespace velmora {

TextBase* textOf(Node* n) {
    if (!n) return nullptr;
    if (auto* own = n->getComponent<TextBase>()) return own;
    if (Node* t = n->find("Text")) return t->getComponent<TextBase>();
    return nullptr;
}

TweenHandle countMoneyText(Node& owner, TextBase* text, const Money& from, const Money& to, double seconds,
                           const std::string& prefix) {
    if (!text) return {};
    auto counter = std::make_shared<MoneyCountUp>(to, from, seconds);
    Ref<TextBase> ref(text);
    auto show = [ref, counter, prefix] {
        if (TextBase* t = ref.get()) t->setText(prefix + WhaTooUtility::getMoneyTextBase(counter->shown()));
    };
    show();
    if (counter->done()) return {};
    // The counter rises at a constant rate, so a tween over the elapsed time gives the same frames as
    // adding rate × frame time each frame (and lets a fast-forwarded clock skip the frames between).
    return Engine::current()
        .tweens()
        .value(
            0.0f, static_cast<float>(seconds), static_cast<float>(seconds),
            [counter, show](float elapsed) {
                counter->setElapsed(elapsed);
                show();
            },
            &owner)
        .ease(Ease::Linear)
        .onComplete([counter, show] {
            counter->setElapsed(1e9);
            show();
        });
}

}  // namespace velmora
