#pragma once
// The limits every web request runs under. Whatever a request fetches comes from outside the
// game (a catalogue on a web server, the addresses that catalogue names), so each limit
// assumes the other end may be broken or hostile. Defaults live here and nowhere else; the
// app may only add a certificate authority (--ca-file) and the tests shorten the time limits.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dovo::net {

struct NetSettings {
    // Certificates are always verified against the system's store; there is no switch to turn
    // that off. A PEM file of one more certificate authority (a private server, the tests'
    // throwaway authority) is trusted besides the system's when this names one.
    std::string extraCaFile;

    // Only http and https, so an address from a catalogue can never make us read a local file
    // or speak another protocol. A redirect may not leave https for plain http either: what
    // started encrypted stays encrypted.
    // Five redirects are plenty for a CDN or a moved file; a loop fails after them.
    int maxRedirects = 5;

    // A server that accepts no connection in this time is down, or a black hole.
    long connectTimeoutMs = 10'000;
    // No request may take longer than this from start to last byte, whatever the server does.
    long totalTimeoutMs = 30'000;
    // A server trickling less than this many bytes a second for lowSpeedSeconds is cut off:
    // it would otherwise hold a request open until the total time-out.
    long lowSpeedBytesPerSecond = 256;
    long lowSpeedSeconds = 10;

    // Bodies larger than these are refused (by the announced length when there is one, and
    // while they arrive in any case): a catalogue is a few kilobytes of text, an image a few
    // hundred kilobytes; an endless body ends at the cap.
    std::size_t maxTextBytes = 512 * 1024;
    std::size_t maxImageBytes = 8 * 1024 * 1024;
    // Images whose header claims more pixels than this are refused before they are decoded:
    // a small file can claim a picture that would need gigabytes once decoded. 4096 x 4096
    // covers every full-screen picture on any phone.
    std::int64_t maxImagePixels = 4096LL * 4096LL;
    // The decoded pictures of every download still held (by any view, any request) share one
    // budget: a picture over what is left is refused as one over maxImagePixels is. Each view
    // may hold its own picture, so without it five small files at the cap above would hold
    // 320 MiB. Two pictures at the cap (128 MiB of pixels): the interstitial's, shown, and the
    // next one, prepared meanwhile; a phone's full-screen picture and a row of banners take a
    // tenth of it.
    std::int64_t maxDecodedPixels = 2 * 4096LL * 4096LL;

    // Headless runs play on a virtual clock that runs far faster than the wall clock, while
    // a server answers in wall time. With this on, a frame that has transfers in flight waits
    // for network activity for at most its own real length, so the virtual clock never runs
    // ahead of the network (a script's "wait 5" is five seconds for the server too). The
    // window keeps it off: its frames are paced by the display, and a frame never waits.
    bool paceWithVirtualClock = false;
};

}  // namespace dovo::net
