// cc::SingletonT: the one process-wide instance of a manager or system.
//
//   class UserManager : public cc::SingletonT<UserManager> {
//       friend class cc::SingletonT<UserManager>;
//       UserManager() = default;
//   };
//   UserManager::getInstance()->addItem(...);
//
// The instance is created on first use and lives until the process exits. Tests that need a fresh
// instance call destroyInstance(); the next getInstance() builds a new one.
#pragma once

namespace cc {

template <class T>
class SingletonT {
public:
    static T* getInstance() {
        T*& instance = slot();
        if (!instance) instance = new T();
        return instance;
    }

    // For tests only: ends the current instance so the next getInstance() starts fresh.
    static void destroyInstance() {
        T*& instance = slot();
        delete instance;
        instance = nullptr;
    }

    SingletonT(const SingletonT&) = delete;
    SingletonT& operator=(const SingletonT&) = delete;

protected:
    SingletonT() = default;
    virtual ~SingletonT() = default;

private:
    static T*& slot() {
        static T* instance = nullptr;
        return instance;
    }
};

}  // namespace cc
