#pragma once
// CSingleton<T>: a plain object created with T's default constructor on first use; it lives until the
// process ends. Used by GameData, CSpriteLayerOrderManager and the cross-promotion state.
// Everything runs on the frame loop, so the instance is not guarded for other threads.

namespace velmora {

template <class T>
class CSingleton {
public:
    static T& Instance() {
        static T* instance = new T();  // never destroyed: outlives every scene object that may use it
        return *instance;
    }

protected:
    CSingleton() = default;
    ~CSingleton() = default;
};

}  // namespace velmora
