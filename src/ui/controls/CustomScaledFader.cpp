#include "ui/controls/CustomScaledFader.h"

#include <algorithm>
#include <cmath>

#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{
// The character Xlib makes of Control+8; the delete key itself comes with a key code of its own.
constexpr int deleteCharacter = 0x7f;
} // namespace

CustomScaledFader::CustomScaledFader(const juce::String& name)
    : juce::Slider(juce::Slider::LinearVertical, juce::Slider::NoTextBox)
{
    setName(name);
    setDescription(name);
    textFromValueFunction = [](double value)
    {
        return juce::String(std::floor(value * 100.0) * 0.01);
    };
    setWantsKeyboardFocus(true);
    // A fader built after the last look-and-feel change hears of none until the next one.
    cacheLookAndFeel();
}

CustomScaledFader::CustomScaledFader(const juce::String& name, const std::vector<double>& table)
    : CustomScaledFader(name)
{
    setScale(table);
}

CustomScaledFader::~CustomScaledFader() = default;

void CustomScaledFader::setScale(const std::vector<double>& table)
{
    scale = table;
    const double offset = scale.empty() ? 0.0 : 5.0 / static_cast<double>(scale.size());
    setVelocityModeParameters(1.0, 1, offset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
}

double CustomScaledFader::proportionOfLengthToValue(double proportion)
{
    if (scale.empty())
        return 0.0;
    const double last = static_cast<double>(scale.size() - 1);
    // Ties go to the even index, as the default rounding mode does.
    const double index = std::nearbyint(last * juce::jlimit(0.0, 1.0, proportion));
    return scale[static_cast<size_t>(std::isnan(index) ? 0.0 : index)];
}

double CustomScaledFader::valueToProportionOfLength(double value)
{
    if (scale.size() < 2)
        return 0.0;

    const auto above = std::lower_bound(scale.begin(), scale.end(), value);
    size_t index = 0;
    if (above == scale.end())
        index = scale.size() - 1;
    else if (above != scale.begin())
    {
        const auto below = std::prev(above);
        index = static_cast<size_t>((value - *below <= *above - value ? below : above) - scale.begin());
    }
    return static_cast<double>(index) / static_cast<double>(scale.size() - 1);
}

bool CustomScaledFader::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (!mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown() && !mods.isCommandDown())
        return stepByArrowKey(key) || juce::Slider::keyPressed(key);
    if (!mods.isCtrlDown())
        return false;

    // Xlib turns Control with 2 to 7 into control characters, for which the framework hands over the
    // digit as the key code; with 8 it gives DEL, which the framework keeps as the key code too.
    auto digit = static_cast<int>(key.getTextCharacter());
    if (digit < '0' || digit > '9')
        digit = key.getKeyCode();
    if (digit == deleteCharacter)
        digit = '8';
    if (digit < '0' || digit > '9')
        return false;

    double value = getDoubleClickReturnValue();
    if (digit != '9')
    {
        const double position = digit == '0' ? 1.0 : (digit - '1') / 10.0;
        value = std::trunc(proportionOfLengthToValue(position));
    }
    setValue(value, juce::sendNotificationAsync);
    return true;
}

bool CustomScaledFader::stepByArrowKey(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const int direction = code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey    ? 1
                          : code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey ? -1
                                                                                               : 0;
    // The slider's own step is a hundredth of the range, which lands between table values.
    if (direction == 0 || scale.size() < 2)
        return false;

    const int last = static_cast<int>(scale.size()) - 1;
    const int index = juce::roundToInt(valueToProportionOfLength(getValue()) * last);
    setValue(scale[static_cast<size_t>(juce::jlimit(0, last, index + direction))],
             juce::sendNotificationSync);
    return true;
}

void CustomScaledFader::cacheLookAndFeel()
{
    lookAndFeel = CustomLookAndFeel::of(*this);
}

void CustomScaledFader::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    cacheLookAndFeel();
}

void CustomScaledFader::resized()
{
    background = {};
    if (getHeight() > 0)
    {
        auto& current = getLookAndFeel();
        const auto area = current.getSliderLayout(*this).sliderBounds;
        const int thumbDiameter = 2 * current.getSliderThumbRadius(*this);
        if (area.getHeight() > thumbDiameter)
            setMouseDragSensitivity(area.getHeight() - thumbDiameter);

        // Added to a parent of the same look-and-feel, the fader is told of no change.
        cacheLookAndFeel();
        if (lookAndFeel != nullptr && getWidth() > 0 && area.getHeight() > 0)
        {
            background = juce::Image(juce::Image::ARGB, getWidth(), area.getHeight(), true);
            juce::Graphics g(background);
            lookAndFeel->drawModernLinearSliderBackground(g, getWidth(), area.getHeight(), *this);
            backgroundPosition = area.getPosition();
        }
    }
    juce::Slider::resized();
}

void CustomScaledFader::paint(juce::Graphics& g)
{
    if (getHeight() == 0)
        return;
    if (background.isValid())
        g.drawImageAt(background, backgroundPosition.x, backgroundPosition.y);
    juce::Slider::paint(g);
}
