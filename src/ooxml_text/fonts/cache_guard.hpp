#pragma once
// The store's caches change through shared access without locks; a flag
// marks each one taken, and taking it twice means something calls back into
// the store while it is held, a broken invariant.

#include <stdexcept>

namespace ooxml_text {

class CacheGuard {
  public:
    CacheGuard(bool& in_use, const char* cache_name) : in_use_(in_use) {
        if (in_use_) throw std::logic_error(cache_name);
        in_use_ = true;
    }
    ~CacheGuard() { in_use_ = false; }
    CacheGuard(const CacheGuard&) = delete;
    CacheGuard& operator=(const CacheGuard&) = delete;

  private:
    bool& in_use_;
};

}  // namespace ooxml_text
