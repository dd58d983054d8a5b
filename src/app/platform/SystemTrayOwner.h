#pragma once

namespace quorvel
{

/** The X notification area: an icon can dock only while some client owns the
    "_NET_SYSTEM_TRAY_S<screen>" selection of the default screen. */
class SystemTrayOwner
{
public:
    /** Whether a notification area is there now; false without an X display. */
    static bool isPresent();
};

} // namespace quorvel
