#pragma once

namespace Product
{

/** A product's factory settings. restore() puts them into the device through the ordinary model
    setters, so every value is written and announced as if the user had set it. Built by the
    product's factory for one restore() and then deleted. */
class Defaults
{
public:
    virtual ~Defaults() = default;

    virtual void restore() = 0;
};

} // namespace Product
