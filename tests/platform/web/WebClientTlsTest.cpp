// TLS verification: a server whose certificate nobody vouches for is refused.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <thread>

#include "platform/web/WebClient.h"
#include "support/HeadlessWorld.h"
#include "support/NetworkFrames.h"

namespace {

/// A self-signed certificate for 127.0.0.1 and its key, made for one test.
struct SelfSigned {
    // The members are created in this order before the constructor's body runs, which fills in the
    // certificate and signs it with the key.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    SelfSigned() {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid from now for 3600 seconds, so an expired date is not the reason for the refusal.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers the fields set above; a later change
        // would invalidate it.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

class WebClientTlsTest : public testsupport::HeadlessWorld {};

TEST_F(WebClientTlsTest, AnUnverifiableCertificateIsAConnectionErrorAndNothingIsSent) {
    // Declared before the server so that it is destroyed after it.
    SelfSigned identity;
    ASSERT_NE(identity.key, nullptr);
    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    bool reached = false;
    server.Post("/lmf/fetchproject.php", [&](const httplib::Request&, httplib::Response& res) {
        // Written on the server's thread and read by the test only after join, so the two never
        // overlap.
        reached = true;
        res.set_content("{}", "application/json");
    });
    // Binding before the thread starts makes the port known here.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto& web = world().Service<engine::WebClient>();
    auto r = web.PostForm("https://127.0.0.1:" + std::to_string(port) + "/lmf/fetchproject.php",
                          {{"Signature", "never-sent"}});
    // An EXPECT and not an ASSERT: leaving early would destroy a thread still joinable, which ends
    // the process.
    EXPECT_TRUE(testsupport::FramesUntil(world(), [&] { return r->isDone(); }));
    // listen_after_bind returns only once the server is stopped, so join would otherwise wait
    // forever.
    server.stop();
    thread.join();

    EXPECT_EQ(r->result(), engine::WebRequest::Result::ConnectionError);
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_FALSE(r->error().empty());
    EXPECT_FALSE(reached);
}

}  // namespace
