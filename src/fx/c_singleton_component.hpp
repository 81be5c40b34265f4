#pragma once
// CSingletonComponent<T>: a scene component reachable as T::Instance(). The first call (and the first
// after the remembered object was destroyed, as happens when the scene changes) looks for an active
// object with a T in the loaded scene; when there is none it creates an object named after the type
// with a T on it.

#include "engine/engine.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace velmora {

template <class T>
class CSingletonComponent : public Component {
public:
    static T& Instance() {
        if (T* t = instance_.get()) return *t;
        Engine& e = Engine::current();
        T* found = e.findObjectOfType<T>(false);
        if (!found) {
            Node& parent = e.scene() ? e.scene()->root() : e.persistentRoot();
            Node& n = parent.createChild(typeName());
            found = &n.addComponent<T>();
        }
        instance_ = Ref<T>(found);
        return *found;
    }
    // The remembered instance, without looking or creating (null when there is none).
    static T* existing() { return instance_.get(); }

    static std::string typeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        std::string name = status == 0 && full ? full.get() : typeid(T).name();
        auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

protected:
    CSingletonComponent() = default;

private:
    static inline Ref<T> instance_;
};

}  // namespace velmora
