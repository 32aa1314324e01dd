#pragma once

namespace VRAX::Launch {

// Who is at the other end of a connected local socket.
class CSocketPeer {
public:
    // True when the process that listens (or connected) at the other end of socketFd runs as
    // this process's user, as the kernel recorded it (SO_PEERCRED); false on any failure. A
    // second copy asks this before it tells a running copy anything.
    static bool IsThisUser(int socketFd);
};

} // namespace VRAX::Launch
