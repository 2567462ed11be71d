#pragma once
// The save record marker and the interface every save controller offers.

#include <string>

// Every save record derives from this; records are plain objects with public fields.
struct IData {
    virtual ~IData() = default;

    // The marker holds nothing; records default their comparison over their own fields.
    bool operator==(const IData&) const = default;
};

class IDataCtrl {
  public:
    virtual ~IDataCtrl() = default;
    virtual std::string path() const = 0;
    virtual IData& data() = 0;
    // Replaces the record; a record of another type is refused (false).
    virtual bool data(const IData& value) = 0;
    virtual void ReadData(const std::string& _path) = 0;
    virtual void WriteData() = 0;
};
