#include "python/render_state.hpp"

namespace tdx_python {

FontStore font_store_new() {
    static std::atomic<std::uint64_t> next_store_id{1};
    return FontStore{next_store_id.fetch_add(1, std::memory_order_relaxed)};
}

std::mutex& LazyMutex::get() {
    std::call_once(once_, [this] { mutex_ = std::make_unique<std::mutex>(); });
    return *mutex_;
}

}  // namespace tdx_python
