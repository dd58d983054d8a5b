#pragma once

#include <cstdint>
#include <vector>

#include "model/VyxTypes.h"
#include "products/RoutingDefinition.h"
#include "usb_device/UacXUQuorvelRoutingMatrix.h"
#include "utility/ListenerArray.h"

class ProductDefinition;
class ProductRoutingDefinition;

namespace UacLib
{
class UacExtensionUnit;
}

/** One stereo destination pair of a routing-matrix extension unit (51 routes the outputs, 52 the
    inputs). The pair is fed either by one source (stereo) or by one source per side (dual mono);
    every change is written to the device at once and told to the listeners. */
class RoutingModel
{
public:
    enum Mode : int
    {
        DUAL_MONO = 0,
        STEREO = 1
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void routingChanged(RoutingModel* model) = 0;
    };

    /** Stores the pair and writes its factory source to the device (stereo). */
    RoutingModel(UacLib::UacExtensionUnit* router, int leftDestination, int rightDestination,
                 const ProductDefinition& product);

    /** Stereo: one source for both destinations. */
    void setSource(VyxTypes::RoutingSource source);
    /** Dual mono: each destination its own source. */
    void setSource(VyxTypes::RoutingSource left, VyxTypes::RoutingSource right);
    void setToDefault();

    VyxTypes::RoutingSource getLeftRoutingSource() const { return leftSource; }
    VyxTypes::RoutingSource getRightRoutingSource() const { return rightSource; }
    int getMode() const { return mode; }
    /** The router source number last written for the left destination; -1 before any. */
    int getLeftChannelSourceIndex() const { return leftSourceNumber; }
    int getLeftDestination() const { return leftDestination; }
    UacLib::UacExtensionUnit* getRouterUnit() const { return router; }

    VyxTypes::OutputChannelType getOutputType() const;
    bool isHeadphonesOutput() const { return getOutputType() == VyxTypes::HEADPHONE_OUTPUT; }
    bool isPhoneOutput() const { return getOutputType() == VyxTypes::PHONE_OUTPUT; }

    const std::vector<RoutingDefinition>& getRoutingDefinitions() const;
    const RoutingDefinition& getRoutingDefinition(const VyxTypes::RoutingSource& source) const;

    /** Adds the listener unless null or present, then notifies every listener. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void updateListeners();

private:
    /** The byte the router takes for a source number: -1 (no source) goes out as 0xFF. */
    static bool isWritableSourceNumber(int number) { return number >= -1 && number <= 0xFF; }
    void writeSourceNumber(int destination, int number);
    /** Selects both sources in the given mode; refused when either has no router byte. */
    void applySources(Mode newMode, VyxTypes::RoutingSource left, VyxTypes::RoutingSource right);
    std::uint8_t getUnitId() const;

    utility::ListenerArray<Listener> listeners;
    UacLib::UacExtensionUnit* const router;
    UacLib::UacXUQuorvelRoutingMatrix routingMatrix;
    int mode = STEREO;
    VyxTypes::RoutingSource leftSource{-1, -1};
    VyxTypes::RoutingSource rightSource{-1, -1};
    const int leftDestination;
    const int rightDestination;
    int leftSourceNumber = -1;
    const ProductRoutingDefinition& routingDefinition;

    JUCE_DECLARE_NON_COPYABLE(RoutingModel)
};
