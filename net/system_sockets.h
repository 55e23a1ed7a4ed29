#pragma once

// The system's whole socket API, for net/'s own .cpp files only: on Windows it brings
// <windows.h>, whose macros must not reach the game through a header it includes.

#ifdef _WIN32
#include <winsock2.h>
// After it:
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif
