#pragma once
// The tests' web server (catalogue_server.py next to this file): real HTTPS on 127.0.0.1 with
// a throwaway certificate authority, plus an untrusted HTTPS server, plain HTTP and a port
// where nothing listens. Started by the constructor, stopped by the destructor.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_dir.h"

class CatalogueServer {
public:
    CatalogueServer();
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    /// Empty when the server is up; otherwise why it is not.
    const std::string& error() const { return error_; }

    /// "https://127.0.0.1:PORT" of the trusted server.
    std::string base() const;
    std::string untrustedBase() const;
    std::string httpBase() const;
    std::string refusedBase() const;
    /// "https://127.0.0.1:PORT" of a server whose certificate fails in one way: "expired"
    /// (signed by the trusted authority), "mismatch" (made out to another name) or
    /// "unknown-issuer" (signed by an authority nobody trusts).
    std::string tlsBase(const std::string& failure) const;
    /// The authority that signed the trusted server's certificate (a PEM file).
    const std::string& caFile() const { return caFile_; }

    /// The catalogue host whose googlecpads.xml is `catalogue` (served from WriteCatalogue or
    /// tests/fixtures/crosspromo), with {param} in it replaced by `param`.
    std::string CatalogueHost(const std::string& catalogue, const std::string& param = "") const;
    /// Serves `xml` as the catalogue `name` from now on.
    void WriteCatalogue(const std::string& name, const std::string& xml) const;

private:
    dovo::test::TempDir dir_{"cp"};
    pid_t pid_ = -1;
    int toServer_ = -1;
    int https_ = 0, untrusted_ = 0, http_ = 0, refused_ = 0;
    std::map<std::string, int> tls_;
    std::string caFile_;
    std::string error_;
};
