#pragma once
// The base of the scenes' panel managers (IntroUIManager, LobyUIManager, GameUIManager): every value of
// the scene's panel enumeration is bound, when the manager is created, to the child of that name below
// the manager's object. show/hide switch a panel on and off (showing a shown panel or hiding a hidden
// one changes nothing); get_uipage returns the panel's object, or a component of it.
//
// Every panel that is not part of the scene's main screen (screenPanels()) is a pop-up. The manager
// keeps the shown pop-ups as a stack in the order they were opened: the top one is the one that takes
// the player's touches, and the scene's own per-frame input (its back key, a card touched at the
// table) answers only while the stack is empty. A controller that keeps a flag of its own for this
// (the table's ableToTouch, the lobby's loby_state) derives it in watchPopups(), so it cannot drift
// from what is on screen.
//
// Opening a pop-up is one call: open<T>(page) shows it on top and returns its component, which the
// caller fills and gives its callback:
//
//   if (auto* p = ui.open<PopupCoffer>(UI_LOBY::POPUP_COFFER)) {
//       p->setData(index);
//       p->callback_on_touch = [this](std::string_view kind, const std::string& m) { ... };
//   }
//   ...
//   ui.close(UI_LOBY::POPUP_COFFER);
//
//   class GameUIManager : public PanelManager<GameUIManager, UI_GAME> {
//   protected:
//       Bindings panelNames() const override {
//           return {{UI_GAME::POKER_UI, "PokerUI"}, {UI_GAME::POPUP_EXIT, "PopupExit"}};
//       }
//   };
//   auto* exit = GameUIManager::Instance().open<PopupExit>(UI_GAME::POPUP_EXIT);

#include "engine/log.hpp"
#include "fx/c_singleton_component.hpp"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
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
    // Shows a panel; a pop-up goes on top of the stack (again on top when it was already shown).
    void show(Enum page) {
        Node* n = get_uipage(page);
        if (!n) return;
        n->setActive(true);
        if (isPopup(page)) {
            stack_.erase(std::remove(stack_.begin(), stack_.end(), page), stack_.end());
            stack_.push_back(page);
            popupsChanged();
        }
    }
    void hide(Enum page) {
        Node* n = get_uipage(page);
        if (!n) return;
        n->setActive(false);
        if (isPopup(page)) {
            stack_.erase(std::remove(stack_.begin(), stack_.end(), page), stack_.end());
            popupsChanged();
        }
    }
    // Opens a panel: shows it (a pop-up on top of the others) and returns its T, null when the panel
    // is missing or has no T. The caller fills it and sets its callback.
    template <class T>
    T* open(Enum page) {
        show(page);
        return get_uipage<T>(page);
    }
    void close(Enum page) { hide(page); }

    bool isShown(Enum page) const {
        Node* n = get_uipage(page);
        return n && n->activeSelf();
    }
    bool isPopup(Enum page) const {
        const auto screen = screenPanels();
        return std::find(screen.begin(), screen.end(), page) == screen.end();
    }
    // Some pop-up is shown.
    bool popupOpen() const {
        for (const auto& [page, node] : ui_objects)
            if (Node* n = node.get(); n && n->activeSelf() && isPopup(page)) return true;
        return false;
    }
    // The pop-up that takes the touches: the last one opened that is still shown.
    std::optional<Enum> topPopup() const {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
            if (isShown(*it)) return *it;
        return std::nullopt;
    }
    // Whether `page` takes the player's touches now: a pop-up when it is the top one, a panel of the
    // main screen while no pop-up is open.
    bool takesTouches(Enum page) const {
        if (!isShown(page)) return false;
        return isPopup(page) ? topPopup() == page : !popupOpen();
    }
    // Some panel other than those of `except` is shown.
    bool anyShownExcept(std::initializer_list<Enum> except) const {
        for (const auto& [page, node] : ui_objects) {
            if (std::find(except.begin(), except.end(), page) != except.end()) continue;
            if (Node* n = node.get(); n && n->activeSelf()) return true;
        }
        return false;
    }
    // Calls `f` after every pop-up opened or closed, for as long as `owner` lives.
    void watchPopups(Component& owner, std::function<void()> f) {
        watchers_.push_back({Ref<Component>(&owner), std::move(f)});
    }

protected:
    virtual Bindings panelNames() const = 0;
    // The panels that make up the scene's main screen; every other panel is a pop-up.
    virtual std::vector<Enum> screenPanels() const { return {}; }

    void popupsChanged() {
        // A watcher may open or close a panel itself: walk a copy.
        auto watchers = watchers_;
        for (auto& [owner, f] : watchers)
            if (owner && f) f();
        std::erase_if(watchers_, [](const auto& w) { return !w.first; });
    }

    void bind() {
        ui_objects.clear();
        stack_.clear();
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

private:
    std::vector<Enum> stack_;
    std::vector<std::pair<Ref<Component>, std::function<void()>>> watchers_;
};

}  // namespace velmora
