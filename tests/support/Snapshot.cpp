/*
 * Writes images, or components it first renders, as PNG files into one folder that is created on
 * demand.
 */
#include "support/Snapshot.h"

namespace zeltest
{

juce::File snapshotDirectory()
{
#ifdef ZEL_SNAPSHOT_DIR
    const juce::File folder(ZEL_SNAPSHOT_DIR);
#else
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile("snapshots");
#endif
    folder.createDirectory();
    return folder;
}

void writeSnapshot(const juce::Image& image, const juce::String& name)
{
    const auto file = snapshotDirectory().getChildFile(name.endsWith(".png") ? name : name + ".png");
    // A FileOutputStream appends to a file that exists, so an old PNG would otherwise stay in
    // front of the new one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    jassert(out.openedOk());
    juce::PNGImageFormat().writeImageToStream(image, out);
}

juce::Image writeSnapshot(juce::Component& component, const juce::String& name)
{
    // At least 1 by 1, so a component without a size still gives a valid image.
    juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()),
                      juce::jmax(1, component.getHeight()), true);
    {
        juce::Graphics g(image);
        component.paintEntireComponent(g, true);
    }
    writeSnapshot(image, name);
    return image;
}

juce::uint32 pixelArgb(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}

} // namespace zeltest
