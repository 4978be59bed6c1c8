#pragma once
// A Document's render state: its font store, the faces registered by
// family, the registered images and the rasterizer's caches. Each starts
// empty at open; the mutexes are made on first lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tdx_python {

// Until text services land, a store holds only its identity: a value no
// other store in the process shares.
struct FontStore {
    std::uint64_t store_id = 0;
};

FontStore font_store_new();

// A mutex made on its first lock, so a Document that never renders never
// makes one.
class LazyMutex {
  public:
    std::mutex& get();

  private:
    std::once_flag once_;
    std::unique_ptr<std::mutex> mutex_;
};

struct RenderState {
    std::map<std::string, std::uint32_t> face_index;
    FontStore font_store = font_store_new();  // behind font_store_mutex
    LazyMutex font_store_mutex;
    std::uint32_t registered_face_count = 0;
    LazyMutex text_cache_mutex;
    std::map<std::string, std::string> registered_images;
    LazyMutex image_cache_mutex;
};

}  // namespace tdx_python
