#include "app/launch/CSocketPeer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace VRAX::Launch {

bool CSocketPeer::IsThisUser(int socketFd) {
    if (socketFd < 0) {
        return false;
    }
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        length != sizeof(peer)) {
        return false;
    }
    return peer.pid > 0 && peer.uid == ::geteuid();
}

} // namespace VRAX::Launch
