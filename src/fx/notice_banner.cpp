/*
 * Builds a message box from a template under a canvas of the current scene and hands its removal
 * to a tween sequence. The caller gets the node back but need not close it: a touch or the end of
 * the sequence destroys it.
 */
#include "fx/notice_banner.hpp"

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"

namespace velmora {

namespace {
// Depth first, a parent before its children; a canvas that is inactive in the hierarchy is passed
// over.
Node* firstCanvas(Node& n) {
    if (n.getComponent<Canvas>() && n.activeInHierarchy()) return &n;
    for (std::size_t i = 0; Node* c = n.child(i); ++i)
        if (Node* found = firstCanvas(*c)) return found;
    return nullptr;
}
}  // namespace

Node* showNoticeBanner(Engine& engine, const std::string& text) {
    Scene* scene = engine.scene();
    if (!scene) return nullptr;
    Node* canvas = firstCanvas(scene->root());
    if (!canvas) return nullptr;
    Node* banner = engine.instantiate("Prefabs/Notice", *canvas);
    if (!banner) return nullptr;
    if (Node* t = banner->find("Text"))
        if (auto* txt = t->getComponent<TextBase>()) txt->setText(text);
    banner->setLocalPosition({0, 0, 0});
    Tweens& tw = engine.tweens();
    // Steps run in order: 5 s shown, 0.5 s fading to opacity 0, then removal after 5.5 s in all.
    tw.sequence(banner)
        .appendInterval(notice_banner::SHOWN_SECONDS)
        .append(tw.fade(*banner, 0, notice_banner::FADE_SECONDS))
        .appendCallback([banner] { banner->destroy(); });
    if (auto* bt = banner->getComponent<Button>()) bt->onClick([banner] { banner->destroy(); });
    return banner;
}

}  // namespace velmora
