#pragma once

#include <cstddef>

/** The SVG logos the product definitions hand out as resources. */
namespace ProductResources
{
extern const char ZelLogo_svg[];
constexpr std::size_t ZelLogo_svgSize = 696;

extern const char Vyx_svg[];
constexpr std::size_t Vyx_svgSize = 4495;
} // namespace ProductResources
