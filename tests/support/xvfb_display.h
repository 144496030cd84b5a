#pragma once

#include <sys/types.h>

#include <string>

namespace kavro {

// A private X server for one test program. Xvfb picks a free display and
// names it once it takes connections, so test programs running side by side
// never share one. The server ends with the object, or with the test program
// should that be killed.
class XvfbDisplay final {
  public:
    // Throws std::runtime_error when the server does not come up.
    XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay();

    // Such as ":3".
    const std::string& name() const { return m_name; }

  private:
    pid_t m_server{-1};
    std::string m_name;
};

}  // namespace kavro
