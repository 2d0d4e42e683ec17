#include "woocommerce/QtHttpTransport.h"

#include "WooTestSupport.h"
#include "woocommerce/WooCommerceAPIError.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace tallybrook {
namespace {

using namespace std::chrono_literals;
using test::ShopTest;

class QtHttpTransportTest : public ShopTest {
protected:
    template <typename Work> TransportError transportErrorOf(Work&& work) {
        try {
            work();
        } catch (const TransportError& error) {
            return error;
        }
        ADD_FAILURE() << "no TransportError";
        return TransportError(TransportError::Kind::other, QString());
    }
};

TEST_F(QtHttpTransportTest, KeepsOneConnectionForAllRequestsOfATransport) {
    const auto api = client();
    for (int index = 0; index < 20; ++index) {
        api.fetchProduct(12);
        api.updateProduct(40, index);
    }
    EXPECT_EQ(shop->requestCount(), 40);
    EXPECT_EQ(shop->connectionCount(), 1);
}

TEST_F(QtHttpTransportTest, ServesAShopThatClosesEveryConnection) {
    DemoShopOptions options;
    options.closeConnections = true;
    restartShop(options);
    const auto api = client();
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(api.updateProduct(40, index).stockQuantity, index);
    }
    EXPECT_EQ(shop->connectionCount(), 3);
}

TEST_F(QtHttpTransportTest, TimesOutASlowAnswerAndServesTheNextRequest) {
    shop->setSlowAnswerDelay(5s);
    shop->addFault({DemoShopFault::slowAnswer, QStringLiteral("/products/12"), 1});
    QtHttpTransport::Options options;
    options.transferTimeout = 300ms;
    const WooCommerceAPIClient api(shop->url(), QStringLiteral("ck_demo"), QStringLiteral("cs_demo"),
                                   transport(options));
    const auto error = transportErrorOf([&] { api.fetchProduct(12); });
    EXPECT_EQ(error.kind(), TransportError::Kind::timeout);
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    EXPECT_EQ(api.fetchProduct(13).stockQuantity, 0);
}

TEST_F(QtHttpTransportTest, ReportsADroppedConnectionAndRecovers) {
    shop->addFault({DemoShopFault::dropConnection, QStringLiteral("/products/12"), 1});
    const auto api = client();
    const auto error = transportErrorOf([&] { api.fetchProduct(12); });
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    EXPECT_FALSE(error.localizedDescription().contains(QStringLiteral("cs_demo")));
    EXPECT_EQ(api.fetchProduct(12).stockQuantity, 5);
}

TEST_F(QtHttpTransportTest, RefusesAnswersLargerThanTheLimit) {
    shop->setHugeBodyBytes(4 * 1024 * 1024);
    shop->addFault({DemoShopFault::hugeBody, QStringLiteral("/products"), 1});
    QtHttpTransport::Options options;
    options.maxBodyBytes = 1024 * 1024;
    const WooCommerceAPIClient api(shop->url(), QStringLiteral("ck_demo"), QStringLiteral("cs_demo"),
                                   transport(options));
    EXPECT_EQ(transportErrorOf([&] { api.validateCredentials(); }).kind(), TransportError::Kind::tooLarge);
    EXPECT_NO_THROW(api.validateCredentials());
}

TEST_F(QtHttpTransportTest, ReportsARefusedConnection) {
    DemoShop closed;
    const int port = closed.start(0);
    closed.stop();
    QUrl url(QStringLiteral("http://127.0.0.1"));
    url.setPort(port);
    const auto error = transportErrorOf([&] { client(url).fetchProduct(12); });
    EXPECT_EQ(error.kind(), TransportError::Kind::connection);
}

// A second server on another port: redirects the API to the shop (another origin) and one of
// its own paths to another of its own paths (same origin).
class Redirector {
public:
    explicit Redirector(int shopPort) {
        server_.Get(
            "/wp-json/wc/v3/products/12", [shopPort](const httplib::Request&, httplib::Response& response) {
                response.set_redirect(
                    "http://127.0.0.1:" + std::to_string(shopPort) + "/wp-json/wc/v3/products/12", 302);
                response.set_content("moved", "text/plain");
            });
        server_.Get("/wp-json/wc/v3/products/13", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/moved/13", 301);
        });
        server_.Get("/moved/13", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            movedAuthorization_ = request.get_header_value("Authorization");
            response.set_content(R"({"id": 13, "stock_quantity": 2})", "application/json");
        });
        server_.set_keep_alive_max_count(1); // closes each connection, so stopping never waits on one
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~Redirector() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string movedAuthorization() {
        std::lock_guard lock(mutex_);
        return movedAuthorization_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::string movedAuthorization_;
};

TEST_F(QtHttpTransportTest, FollowsRedirectsOnlyWithinTheOrigin) {
    Redirector redirector(shop->port());
    QUrl url(QStringLiteral("http://127.0.0.1"));
    url.setPort(redirector.port());
    const auto api = client(url);

    try {
        api.fetchProduct(12);
        ADD_FAILURE() << "followed a redirect to another origin";
    } catch (const WooCommerceAPIError& error) {
        EXPECT_EQ(error.statusCode(), 302);
    }
    EXPECT_EQ(shop->requestCount(), 0); // the credentials never reached the other port

    EXPECT_EQ(api.fetchProduct(13).stockQuantity, 2);
    EXPECT_EQ(redirector.movedAuthorization(), "Basic Y2tfZGVtbzpjc19kZW1v");
}

class TlsShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useLanguage(AppLanguage::english);
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty()) {
            GTEST_SKIP() << "openssl is not installed";
        }
        ASSERT_TRUE(dir.isValid());
        certificate = dir.filePath(QStringLiteral("shop.crt"));
        key = dir.filePath(QStringLiteral("shop.key"));
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                                QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
        ASSERT_TRUE(process.waitForFinished(60'000));
        ASSERT_EQ(process.exitCode(), 0);
        DemoShopOptions options;
        options.tlsCertificatePath = certificate;
        options.tlsKeyPath = key;
        shop = std::make_unique<DemoShop>(test::standardCatalog(), options);
        shop->start(0);
    }

    QTemporaryDir dir;
    QString certificate;
    QString key;
    std::unique_ptr<DemoShop> shop;
};

TEST_F(TlsShopTest, RefusesAnUntrustedCertificateAndAcceptsATrustedOne) {
    ASSERT_EQ(shop->url().scheme(), QStringLiteral("https"));
    {
        const WooCommerceAPIClient api(shop->url(), QStringLiteral("ck_demo"), QStringLiteral("cs_demo"),
                                       std::make_shared<QtHttpTransport>());
        try {
            api.fetchProduct(12);
            ADD_FAILURE() << "accepted a self-signed certificate";
        } catch (const TransportError& error) {
            EXPECT_EQ(error.kind(), TransportError::Kind::tls);
        }
    }
    EXPECT_EQ(shop->requestCount(), 0);

    QFile file(certificate);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QtHttpTransport::Options options;
    options.extraTrustedCertificates = QSslCertificate::fromData(file.readAll());
    const WooCommerceAPIClient trusting(shop->url(), QStringLiteral("ck_demo"), QStringLiteral("cs_demo"),
                                        std::make_shared<QtHttpTransport>(options));
    EXPECT_EQ(trusting.fetchProduct(12).stockQuantity, 5);
}

} // namespace
} // namespace tallybrook
