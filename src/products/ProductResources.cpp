/*
 * Embeds the two product line logos as SVG text, so they are compiled into the program and need no
 * separate file at run time. ProductDefinition hands out each array together with its size
 * constant. Everything between the raw string delimiters is data, including line breaks,
 * indentation and the final newline, so even a change of layout alters the size that the
 * assertions at the end check.
 */
#include "products/ProductResources.h"

namespace ProductResources
{

// The view box equals the width and height, so one unit is one pixel at natural size. The
// lettering is drawn as paths and needs no font; it is white on no background, so it shows only on
// a darker surface. The eight bars are 4 wide and start 6 apart, from x 4 to x 46. Their y and
// height add up to 46, as in 39 + 7 or 44 + 2, which gives them a common base line; change both
// together.
const char ZelLogo_svg[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 48" width="120" height="48">
  <g fill="#ffffff">
    <path d="M4 4h30v6L14 30h20v6H4v-6L24 10H4z"/>
    <path d="M42 4h28v6H49v7h17v6H49v7h21v6H42z"/>
    <path d="M78 4h7v26h21v6H78z"/>
  </g>
  <g fill="#e8462a">
    <rect x="4" y="44" width="4" height="2"/>
    <rect x="10" y="39" width="4" height="7"/>
    <rect x="16" y="40" width="4" height="6"/>
    <rect x="22" y="41" width="4" height="5"/>
    <rect x="28" y="42" width="4" height="4"/>
    <rect x="34" y="43" width="4" height="3"/>
    <rect x="40" y="44" width="4" height="2"/>
    <rect x="46" y="39" width="4" height="7"/>
  </g>
                                  </svg>
)svg";

// The "svg" delimiter is required here: the text contains url(#shine)", and its bracket and quote
// would end a raw string without a delimiter. The frame and the lettering refer to the gradient by
// the id "shine", so renaming it means changing each reference. The frame's stroke of 3 reaches
// 1.5 beyond its rectangle, from 0.5 to 199.5 across and 0.5 to 79.5 down, and so just fits the
// view box. The small bars start 2 apart from x 10 to x 168, repeat the heights 2, 4, 6, 3, 5 and
// end at y 74.
const char Vyx_svg[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 80" width="200" height="80">
  <defs>
    <linearGradient id="shine" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f2f2f2"/>
      <stop offset="1" stop-color="#9a9a9a"/>
    </linearGradient>
  </defs>
  <rect x="2" y="2" width="196" height="76" rx="10" fill="none" stroke="url(#shine)" stroke-width="3"/>
  <g fill="url(#shine)">
    <path d="M20 16h12l14 34 14-34h12L52 64H40z"/>
    <path d="M80 16h12l10 18 10-18h12l-16 27v21h-12V43z"/>
    <path d="M132 16h13l10 15 10-15h13l-16 24 17 24h-13l-11-17-11 17h-13l17-24z"/>
  </g>
  <g fill="#7f7f7f" opacity="0.6">
    <rect x="10" y="72" width="1" height="2"/>
    <rect x="12" y="70" width="1" height="4"/>
    <rect x="14" y="68" width="1" height="6"/>
    <rect x="16" y="71" width="1" height="3"/>
    <rect x="18" y="69" width="1" height="5"/>
    <rect x="20" y="72" width="1" height="2"/>
    <rect x="22" y="70" width="1" height="4"/>
    <rect x="24" y="68" width="1" height="6"/>
    <rect x="26" y="71" width="1" height="3"/>
    <rect x="28" y="69" width="1" height="5"/>
    <rect x="30" y="72" width="1" height="2"/>
    <rect x="32" y="70" width="1" height="4"/>
    <rect x="34" y="68" width="1" height="6"/>
    <rect x="36" y="71" width="1" height="3"/>
    <rect x="38" y="69" width="1" height="5"/>
    <rect x="40" y="72" width="1" height="2"/>
    <rect x="42" y="70" width="1" height="4"/>
    <rect x="44" y="68" width="1" height="6"/>
    <rect x="46" y="71" width="1" height="3"/>
    <rect x="48" y="69" width="1" height="5"/>
    <rect x="50" y="72" width="1" height="2"/>
    <rect x="52" y="70" width="1" height="4"/>
    <rect x="54" y="68" width="1" height="6"/>
    <rect x="56" y="71" width="1" height="3"/>
    <rect x="58" y="69" width="1" height="5"/>
    <rect x="60" y="72" width="1" height="2"/>
    <rect x="62" y="70" width="1" height="4"/>
    <rect x="64" y="68" width="1" height="6"/>
    <rect x="66" y="71" width="1" height="3"/>
    <rect x="68" y="69" width="1" height="5"/>
    <rect x="70" y="72" width="1" height="2"/>
    <rect x="72" y="70" width="1" height="4"/>
    <rect x="74" y="68" width="1" height="6"/>
    <rect x="76" y="71" width="1" height="3"/>
    <rect x="78" y="69" width="1" height="5"/>
    <rect x="80" y="72" width="1" height="2"/>
    <rect x="82" y="70" width="1" height="4"/>
    <rect x="84" y="68" width="1" height="6"/>
    <rect x="86" y="71" width="1" height="3"/>
    <rect x="88" y="69" width="1" height="5"/>
    <rect x="90" y="72" width="1" height="2"/>
    <rect x="92" y="70" width="1" height="4"/>
    <rect x="94" y="68" width="1" height="6"/>
    <rect x="96" y="71" width="1" height="3"/>
    <rect x="98" y="69" width="1" height="5"/>
    <rect x="100" y="72" width="1" height="2"/>
    <rect x="102" y="70" width="1" height="4"/>
    <rect x="104" y="68" width="1" height="6"/>
    <rect x="106" y="71" width="1" height="3"/>
    <rect x="108" y="69" width="1" height="5"/>
    <rect x="110" y="72" width="1" height="2"/>
    <rect x="112" y="70" width="1" height="4"/>
    <rect x="114" y="68" width="1" height="6"/>
    <rect x="116" y="71" width="1" height="3"/>
    <rect x="118" y="69" width="1" height="5"/>
    <rect x="120" y="72" width="1" height="2"/>
    <rect x="122" y="70" width="1" height="4"/>
    <rect x="124" y="68" width="1" height="6"/>
    <rect x="126" y="71" width="1" height="3"/>
    <rect x="128" y="69" width="1" height="5"/>
    <rect x="130" y="72" width="1" height="2"/>
    <rect x="132" y="70" width="1" height="4"/>
    <rect x="134" y="68" width="1" height="6"/>
    <rect x="136" y="71" width="1" height="3"/>
    <rect x="138" y="69" width="1" height="5"/>
    <rect x="140" y="72" width="1" height="2"/>
    <rect x="142" y="70" width="1" height="4"/>
    <rect x="144" y="68" width="1" height="6"/>
    <rect x="146" y="71" width="1" height="3"/>
    <rect x="148" y="69" width="1" height="5"/>
    <rect x="150" y="72" width="1" height="2"/>
    <rect x="152" y="70" width="1" height="4"/>
    <rect x="154" y="68" width="1" height="6"/>
    <rect x="156" y="71" width="1" height="3"/>
    <rect x="158" y="69" width="1" height="5"/>
    <rect x="160" y="72" width="1" height="2"/>
    <rect x="162" y="70" width="1" height="4"/>
    <rect x="164" y="68" width="1" height="6"/>
    <rect x="166" y="71" width="1" height="3"/>
    <rect x="168" y="69" width="1" height="5"/>
  </g>
                                           </svg>
)svg";

// sizeof counts the terminating NUL and the size constant does not, hence the 1: a text of 10
// bytes has a sizeof of 11. After an edit to the SVG the build stops here until the constant
// matches; a constant too small would cut the document short, and one too large would let a reader
// run past the array.
static_assert(sizeof(ZelLogo_svg) == ZelLogo_svgSize + 1, "logo size");
// The logo sizes leave out the NUL, unlike the line name resources in ProductDefinition, whose
// sizes include it.
static_assert(sizeof(Vyx_svg) == Vyx_svgSize + 1, "logo size");

} // namespace ProductResources
