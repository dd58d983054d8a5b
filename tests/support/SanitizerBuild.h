#pragma once

// ZEL_UNDER_ASAN: this build runs under AddressSanitizer, whichever compiler made it.
#if defined(__SANITIZE_ADDRESS__)
#define ZEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_UNDER_ASAN 1
#endif
#endif
