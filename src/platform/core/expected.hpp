#pragma once
// Errors are values throughout the engine: every fallible step returns
// std::expected<T, E>, and TDX_TRY is the one way to propagate a failure.

#include <expected>
#include <utility>

// Evaluates an expression yielding std::expected; on failure returns its error
// (converted to the enclosing function's error type) from the enclosing
// function, otherwise yields the value. GCC/Clang statement expression.
#define TDX_TRY(expr)                                                  \
    ({                                                                 \
        auto&& tdx_try_result_ = (expr);                               \
        if (!tdx_try_result_) return std::unexpected(std::move(tdx_try_result_).error()); \
        std::move(tdx_try_result_).value();                            \
    })

// As TDX_TRY, with the error passed through `convert` first: for a lower
// layer's error that the enclosing function reports in its own type.
#define TDX_TRY_MAP(expr, convert)                                                                 \
    ({                                                                                             \
        auto&& tdx_try_result_ = (expr);                                                           \
        if (!tdx_try_result_) return std::unexpected(convert(std::move(tdx_try_result_).error())); \
        std::move(tdx_try_result_).value();                                                        \
    })

// As TDX_TRY for std::expected<void, E>.
#define TDX_TRY_VOID(expr)                                             \
    do {                                                               \
        auto&& tdx_try_result_ = (expr);                               \
        if (!tdx_try_result_) return std::unexpected(std::move(tdx_try_result_).error()); \
    } while (0)
