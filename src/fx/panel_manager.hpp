#pragma once
// The base of the scenes' panel managers (IntroUIManager, LobyUIManager, GameUIManager): every value of
// the scene's panel enumeration is bound, when the manager is created, to the child of that name below
// the manager's object. show/hide switch a panel on and off (showing a shown panel or hiding a hidden
// one changes nothing); get_uipage returns the panel's object, or a component of it.
//
//   class GameUIManager : public PanelManager<GameUIManager, UI_GAME> {
//   protected:
//       Bindings panelNames() const override {
//           return {{UI_GAME::POKER_UI, "PokerUI"}, {UI_GAME::POPUP_EXIT, "PopupExit"}};
//       }
//   };
//   GameUIManager::Instance().show(UI_GAME::POPUP_EXIT);
//   auto* exit = GameUIManager::Instance().get_uipage<PopupExit>(UI_GAME::POPUP_EXIT);

#include "engine/log.hpp"
#include "fx/c_singleton_component.hpp"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace velmora {

template <class Derived, class Enum>
class PanelManager : public CSingletonComponent<Derived> {
public:
    using Bindings = std::vector<std::pair<Enum, const char*>>;

    void awake() override { bind(); }

    Node* get_uipage(Enum page) const {
        auto it = ui_objects.find(page);
        return it == ui_objects.end() ? nullptr : it->second.get();
    }
    template <class T>
    T* get_uipage(Enum page) const {
        Node* n = get_uipage(page);
        return n ? n->getComponent<T>() : nullptr;
    }
    void show(Enum page) {
        if (Node* n = get_uipage(page)) n->setActive(true);
    }
    void hide(Enum page) {
        if (Node* n = get_uipage(page)) n->setActive(false);
    }
    bool isShown(Enum page) const {
        Node* n = get_uipage(page);
        return n && n->activeSelf();
    }
    // Some panel other than those of `except` is shown (a scene's pop-ups are all its panels but the
    // few that make up its main screen).
    bool anyShownExcept(std::initializer_list<Enum> except) const {
        for (const auto& [page, node] : ui_objects) {
            if (std::find(except.begin(), except.end(), page) != except.end()) continue;
            if (Node* n = node.get(); n && n->activeSelf()) return true;
        }
        return false;
    }

protected:
    virtual Bindings panelNames() const = 0;

    void bind() {
        ui_objects.clear();
        for (const auto& [page, name] : panelNames()) {
            Node* n = this->node().findDeep(name);
            if (!n) {
                logError("{}: no panel '{}' below '{}'", CSingletonComponent<Derived>::typeName(), name,
                         this->node().name());
                continue;
            }
            ui_objects[page] = Ref<Node>(n);
        }
    }

    std::map<Enum, Ref<Node>> ui_objects;
};

}  // namespace velmora
