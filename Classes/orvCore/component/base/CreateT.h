// Two-phase factories for the framework's scene-graph classes.
//
//   class UIBase : public cc::CreateT<UIBase, engine::Node> { ... bool init() override; };
//   UIBase* control = UIBase::create();            // T(), then init(); null when init fails
//
//   class UIFormShop : public cc::CreateSimpleT<UIFormShop, cc::UICustomBase> {
//   public:
//       explicit UIFormShop(cc::CustomControlCreateFuncParameters&& params);
//   };
//   UIFormShop* form = UIFormShop::create(std::move(params));   // T(params...), then init()
//
// Both allocate zero-filled storage, construct the object there, run its virtual initialisation and
// hand it to the engine's autorelease pool; when the initialisation answers false the object is
// released at once and null is returned. cc::CreateT passes the create arguments to init(),
// cc::CreateSimpleT passes them to the constructor. The derived class's constructor must be public.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace cc {
namespace detail {

// Zero-filled storage with T constructed in it. delete (through Counted::release) pairs with it.
template <class T, class... Args>
T* constructZeroed(Args&&... args) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned scene-graph class");
    void* raw = ::operator new(sizeof(T), std::nothrow);
    if (!raw) return nullptr;
    std::memset(raw, 0, sizeof(T));
    return new (raw) T(std::forward<Args>(args)...);
}

template <class T>
T* finishCreate(T* object, bool initialised) {
    if (!object) return nullptr;
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace detail

template <class T, class Base>
class CreateT : public Base {
public:
    template <class... Args>
    static T* create(Args&&... args) {
        T* object = detail::constructZeroed<T>();
        if (!object) return nullptr;
        const bool ok = object->init(std::forward<Args>(args)...);
        return detail::finishCreate(object, ok);
    }

protected:
    using Base::Base;
};

template <class T, class Base>
class CreateSimpleT : public Base {
public:
    template <class... Args>
    static T* create(Args&&... args) {
        T* object = detail::constructZeroed<T>(std::forward<Args>(args)...);
        if (!object) return nullptr;
        const bool ok = object->init();
        return detail::finishCreate(object, ok);
    }

protected:
    using Base::Base;
};

}  // namespace cc
