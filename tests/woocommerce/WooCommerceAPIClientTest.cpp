#include "woocommerce/WooCommerceAPIClient.h"

#include "WooTestSupport.h"
#include "woocommerce/WooCommerceAPIError.h"
#include "woocommerce/WooDecodingError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace tallybrook {
namespace {

using test::ScriptedTransport;
using test::ShopTest;
using test::targetsOf;

class WooCommerceAPIClientTest : public ShopTest {
protected:
    QUrl shopURL(const QString& path) const {
        QUrl url = shop->url();
        url.setPath(path);
        return url;
    }

    template <typename Work> WooCommerceAPIError apiErrorOf(Work&& work) {
        try {
            work();
        } catch (const WooCommerceAPIError& error) {
            return error;
        }
        ADD_FAILURE() << "no WooCommerceAPIError";
        return WooCommerceAPIError::invalidResponse();
    }
};

TEST_F(WooCommerceAPIClientTest, ReadsProductsAndVariations) {
    const auto api = client();
    EXPECT_NO_THROW(api.validateCredentials());

    const auto product = api.fetchProduct(12);
    EXPECT_EQ(product.id, 12);
    EXPECT_EQ(product.name, QStringLiteral("Bougie"));
    EXPECT_EQ(product.sku, QStringLiteral("B-12"));
    EXPECT_EQ(product.stockQuantity, 5);
    EXPECT_EQ(product.manageStock, true);
    EXPECT_EQ(product.type, QStringLiteral("simple"));

    const auto unmanaged = api.fetchProduct(14);
    EXPECT_EQ(unmanaged.stockQuantity, std::nullopt);
    EXPECT_EQ(unmanaged.manageStock, false);

    const auto variation = api.fetchVariation(20, 21);
    EXPECT_EQ(variation.id, 21);
    EXPECT_EQ(variation.stockQuantity, 3);
    EXPECT_EQ(api.fetchVariation(20, 22).manageStock, false);
    const auto parentManaged = api.fetchVariation(30, 31); // "parent"
    EXPECT_EQ(parentManaged.manageStock, false);
    EXPECT_EQ(parentManaged.stockQuantity, 9); // the parent's stock

    EXPECT_EQ(targetsOf(shop->requestLog()),
              (QStringList{root() + QStringLiteral("/products?per_page=1&page=1"),
                           root() + QStringLiteral("/products/12"), root() + QStringLiteral("/products/14"),
                           root() + QStringLiteral("/products/20/variations/21"),
                           root() + QStringLiteral("/products/20/variations/22"),
                           root() + QStringLiteral("/products/30/variations/31")}));
}

TEST_F(WooCommerceAPIClientTest, PagesThroughListingsWithTheShopsHeaders) {
    const auto api = client();
    const auto first = api.fetchProductsPage(1, 4);
    ASSERT_EQ(first.items.size(), 4);
    EXPECT_EQ(first.total, 6);
    EXPECT_EQ(first.totalPages, 2);
    const auto past = api.fetchProductsPage(3, 4);
    EXPECT_TRUE(past.items.isEmpty());
    EXPECT_EQ(past.total, 6);

    const auto variations = api.fetchVariationsPage(20, 1, 100);
    EXPECT_EQ(variations.items.size(), 3);
    EXPECT_EQ(variations.totalPages, 1);

    // 11:00:30.250 at UTC+2 is 09:00:30 UTC: products modified later, oldest first.
    const QDateTime after(QDate(2024, 5, 2), QTime(11, 0, 30, 250), QTimeZone(2 * 3600));
    const auto modified = api.fetchProductsPage(1, 10, after);
    QList<qint64> ids;
    for (const auto& item : modified.items) {
        ids.append(item.id);
    }
    EXPECT_EQ(ids, (QList<qint64>{13, 14, 20, 30, 40}));

    EXPECT_EQ(
        targetsOf(shop->requestLog()),
        (QStringList{
            root() + QStringLiteral("/products?per_page=4&page=1&status=any"),
            root() + QStringLiteral("/products?per_page=4&page=3&status=any"),
            root() + QStringLiteral("/products/20/variations?per_page=100&page=1&status=any"),
            root() + QStringLiteral("/products?per_page=10&page=1&status=any&modified_after=2024-05-02T09:"
                                    "00:30Z&dates_are_gmt=true&orderby=modified&order=asc")}));
}

TEST_F(WooCommerceAPIClientTest, UpdatesSendTheStockBodyAndReturnTheRecordAsReRead) {
    const auto api = client();
    const auto product = api.updateProduct(12, -3);
    EXPECT_EQ(product.stockQuantity, 0);
    EXPECT_EQ(product.stockStatus, QStringLiteral("outofstock"));
    EXPECT_EQ(shop->stock(12), 0);

    const auto variation = api.updateVariation(20, 23, 4);
    EXPECT_EQ(variation.manageStock, true);
    EXPECT_EQ(variation.stockQuantity, 4);
    EXPECT_EQ(shop->stock(20, 23), 4);

    const auto log = shop->requestLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].method, QStringLiteral("PUT"));
    EXPECT_EQ(log[0].target, root() + QStringLiteral("/products/12"));
    EXPECT_EQ(QJsonDocument::fromJson(log[0].body).object(),
              (QJsonObject{{QStringLiteral("manage_stock"), true}, {QStringLiteral("stock_quantity"), 0}}));
    EXPECT_EQ(log[1].target, root() + QStringLiteral("/products/20/variations/23"));
    EXPECT_EQ(QJsonDocument::fromJson(log[1].body).object(),
              (QJsonObject{{QStringLiteral("manage_stock"), true}, {QStringLiteral("stock_quantity"), 4}}));
}

// A shop installed in a folder: the saved folder, with or without "/", reaches the API; any
// other address meets WordPress's themed 404 page, which the message names in a few words.
TEST_F(WooCommerceAPIClientTest, ReachesAShopInAFolderAndNamesAWrongAddressBriefly) {
    DemoShopOptions options;
    options.sitePath = QStringLiteral("/boutique");
    restartShop(options);
    for (const QString& saved : {QStringLiteral("/boutique"), QStringLiteral("/boutique/")}) {
        EXPECT_EQ(client(shopURL(saved)).fetchVariation(20, 21).stockQuantity, 3) << saved.toStdString();
    }
    const auto error = apiErrorOf([&] { client(shopURL(QStringLiteral("/shop"))).fetchProduct(12); });
    EXPECT_GT(error.body().size(), 50'000);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("WooCommerce error 404: an HTML page, not the "
                                                           "WooCommerce API: check the store address"));
    EXPECT_EQ(targetsOf(shop->requestLog()).last(),
              QStringLiteral("/shop") + root() + QStringLiteral("/products/12"));
}

TEST_F(WooCommerceAPIClientTest, AuthenticatesWithBasicAndNeverPutsCredentialsInTheURL) {
    QUrl withUserInfo = shop->url();
    withUserInfo.setUserName(QStringLiteral("someone"));
    withUserInfo.setPassword(QStringLiteral("hunter2"));
    withUserInfo.setQuery(QStringLiteral("consumer_key=leak"));
    withUserInfo.setFragment(QStringLiteral("frag"));
    const auto api = client(withUserInfo, QStringLiteral("ck_demo"), QStringLiteral("cs_demo"));
    api.fetchProduct(12);
    api.updateProduct(40, 2);
    api.fetchProductsPage(1, 1);

    const auto log = shop->requestLog();
    ASSERT_EQ(log.size(), 3);
    for (const auto& request : log) {
        EXPECT_EQ(request.authorization, QStringLiteral("Basic Y2tfZGVtbzpjc19kZW1v")); // ck_demo:cs_demo
        for (const char* secret : {"ck_demo", "cs_demo", "someone", "hunter2", "leak", "consumer"}) {
            EXPECT_FALSE(request.target.contains(QString::fromLatin1(secret)))
                << request.target.toStdString();
        }
    }
}

TEST_F(WooCommerceAPIClientTest, RefusesUnusableURLsBeforeAnyRequest) {
    const QString port = QString::number(shop->port());
    const QStringList urls{QString(),
                           QStringLiteral("127.0.0.1:") + port,
                           QStringLiteral("ftp://127.0.0.1:") + port,
                           QStringLiteral("http://"),
                           QStringLiteral("/wp-json"),
                           QStringLiteral("mailto:shop@example.com"),
                           QStringLiteral("http://exa mple.com")};
    for (const QString& text : urls) {
        const auto api = client(QUrl(text));
        const auto error = apiErrorOf([&] { api.fetchProduct(12); });
        EXPECT_EQ(error.errorCase(), WooCommerceAPIError::Case::invalidURL) << text.toStdString();
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("Invalid WooCommerce URL."));
        EXPECT_FALSE(WooCommerceAPIClient::isUsableBaseURL(QUrl(text)));
    }
    EXPECT_EQ(shop->requestCount(), 0);
}

TEST_F(WooCommerceAPIClientTest, ShopRefusalsBecomeStatusErrorsWithTheBodyVerbatim) {
    struct Case {
        std::function<void(const WooCommerceAPIClient&)> call;
        QString secret;
        int status;
        QString body;
    };
    const QString invalidSecret = QStringLiteral(
        R"({"code":"woocommerce_rest_authentication_error","data":{"status":401},"message":"Consumer secret is invalid."})");
    const Case cases[] = {
        {[](const auto& api) { api.validateCredentials(); }, QStringLiteral("wrong"), 401, invalidSecret},
        {[](const auto& api) { api.fetchProduct(99); }, QStringLiteral("cs_demo"), 404,
         QStringLiteral(
             R"({"code":"woocommerce_rest_product_invalid_id","data":{"status":404},"message":"Invalid ID."})")},
        {[](const auto& api) { api.updateProduct(99, 1); }, QStringLiteral("cs_demo"), 400,
         QStringLiteral(
             R"({"code":"woocommerce_rest_product_invalid_id","data":{"status":400},"message":"Invalid ID."})")},
        {[](const auto& api) { api.fetchVariation(30, 21); }, QStringLiteral("cs_demo"), 404,
         QStringLiteral(
             R"({"code":"woocommerce_rest_product_variation_invalid_id","data":{"status":404},"message":"Invalid ID."})")},
        {[](const auto& api) { api.fetchProductsPage(1, 101); }, QStringLiteral("cs_demo"), 400,
         QString::fromUtf8(
             R"json({"code":"rest_invalid_param","data":{"params":{"per_page":"per_page must be between )json"
             R"json(1 (inclusive) and 100 (inclusive)"},"status":400},"message":"Invalid parameter(s): per_page"})json")},
    };
    for (const Case& c : cases) {
        const auto api = client(std::nullopt, QStringLiteral("ck_demo"), c.secret);
        const auto error = apiErrorOf([&] { c.call(api); });
        EXPECT_EQ(error.errorCase(), WooCommerceAPIError::Case::httpStatus);
        EXPECT_EQ(error.statusCode(), c.status);
        EXPECT_EQ(error.body(), c.body);
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("WooCommerce error ") +
                                                    QString::number(c.status) + QStringLiteral(": ") +
                                                    c.body);
    }
    test::useLanguage(AppLanguage::french);
    EXPECT_EQ(WooCommerceAPIError::httpStatus(401, QStringLiteral("{}")).localizedDescription(),
              QStringLiteral("Erreur WooCommerce 401: {}"));
}

TEST_F(WooCommerceAPIClientTest, ServerFaultsFailTheCallThatMetThem) {
    const auto api = client();
    shop->addFault({DemoShopFault::serverError, QStringLiteral("/products/12"), 1});
    EXPECT_EQ(apiErrorOf([&] { api.fetchProduct(12); }).statusCode(), 500);
    shop->addFault({DemoShopFault::tooManyRequests, QStringLiteral("/products/12"), 1});
    EXPECT_EQ(apiErrorOf([&] { api.fetchProduct(12); }).statusCode(), 429);
    shop->addFault({DemoShopFault::emptyBody, QStringLiteral("/products/12"), 1});
    EXPECT_EQ(apiErrorOf([&] { api.fetchProduct(12); }).errorCase(),
              WooCommerceAPIError::Case::emptyResponse);
    shop->addFault({DemoShopFault::notJson, QStringLiteral("/products/12"), 1});
    EXPECT_THROW(api.fetchProduct(12), WooDecodingError);
    shop->addFault({DemoShopFault::wrongShape, QStringLiteral("/products/12"), 1});
    EXPECT_THROW(api.fetchProduct(12), WooDecodingError);
    shop->addFault({DemoShopFault::wrongShape, QStringLiteral("/products"), 1});
    EXPECT_THROW(api.validateCredentials(), WooDecodingError);
    EXPECT_EQ(api.fetchProduct(12).stockQuantity, 5);
}

// Answers no shop gives on purpose: the client's own rules on status, body and headers.
TEST(WooCommerceAPIClientRulesTest, JudgesStatusAndBodyInOrder) {
    test::useLanguage(AppLanguage::english);
    auto transport = std::make_shared<ScriptedTransport>();
    const WooCommerceAPIClient api(QUrl(QStringLiteral("https://shop.example")), QStringLiteral("k"),
                                   QStringLiteral("s"), transport);
    struct Case {
        HttpResponse answer;
        WooCommerceAPIError expected;
    };
    const Case cases[] = {
        {{204, {}, {}}, WooCommerceAPIError::emptyResponse()},
        {{200, {}, {}}, WooCommerceAPIError::emptyResponse()},
        {{101, {}, QByteArrayLiteral("x")}, WooCommerceAPIError::httpStatus(101, QStringLiteral("x"))},
        {{304, {}, {}}, WooCommerceAPIError::httpStatus(304, QString())},
        {{302, {}, QByteArrayLiteral("moved")},
         WooCommerceAPIError::httpStatus(302, QStringLiteral("moved"))},
        {{500, {}, QByteArrayLiteral("\xff\xfe broken")}, WooCommerceAPIError::httpStatus(500, QString())},
        {{503, {}, QByteArrayLiteral("Erreur: d\xc3\xa9j\xc3\xa0")},
         WooCommerceAPIError::httpStatus(503, QStringLiteral("Erreur: déjà"))},
        {{0, {}, QByteArrayLiteral("{}")}, WooCommerceAPIError::invalidResponse()},
    };
    for (const Case& c : cases) {
        transport->answers.push_back(c.answer);
        try {
            api.fetchProduct(1);
            ADD_FAILURE() << c.answer.statusCode;
        } catch (const WooCommerceAPIError& error) {
            EXPECT_EQ(error, c.expected) << c.answer.statusCode;
        }
    }
}

TEST(WooCommerceAPIClientRulesTest, ReadsPageHeadersAsStrictIntegersWhateverTheirCase) {
    auto transport = std::make_shared<ScriptedTransport>();
    const WooCommerceAPIClient api(QUrl(QStringLiteral("https://shop.example")), QStringLiteral("k"),
                                   QStringLiteral("s"), transport);
    struct Case {
        QList<HttpHeader> headers;
        std::optional<qint64> total;
        std::optional<qint64> totalPages;
    };
    const Case cases[] = {
        {{{"X-WP-Total", "42"}, {"X-WP-TotalPages", "3"}}, 42, 3},
        {{{"x-wp-total", "+42"}, {"X-WP-TOTALPAGES", "007"}}, 42, 7},
        {{{"X-WP-Total", " 42"}, {"X-WP-TotalPages", "3.0"}}, {}, {}},
        {{{"X-WP-Total", ""}, {"X-WP-TotalPages", "3 "}}, {}, {}},
        {{{"X-WP-Total", "99999999999999999999"}}, {}, {}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        transport->answers.push_back({200, c.headers, QByteArrayLiteral("[]")});
        const auto page = api.fetchVariationsPage(5, 1, 10);
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(page.totalPages, c.totalPages);
    }
}

TEST(WooCommerceAPIClientRulesTest, ErrorDescriptionsFollowTheLanguageWhenRead) {
    struct Case {
        WooCommerceAPIError error;
        QString french;
        QString english;
    };
    const Case cases[] = {
        {WooCommerceAPIError::httpStatus(503, QStringLiteral("<p>100% down</p>")),
         QStringLiteral(
             "Erreur WooCommerce 503: une page HTML, pas l'API WooCommerce: vérifiez l'adresse de la "
             "boutique"),
         QStringLiteral(
             "WooCommerce error 503: an HTML page, not the WooCommerce API: check the store address")},
        {WooCommerceAPIError::httpStatus(401, QStringLiteral(R"({"code":"woocommerce_rest_cannot_view"})"),
                                         true),
         QStringLiteral(R"(Erreur WooCommerce 401: {"code":"woocommerce_rest_cannot_view"} WooCommerce )"
                        R"(n'accepte les clés API qu'en HTTPS.)"),
         QStringLiteral(R"(WooCommerce error 401: {"code":"woocommerce_rest_cannot_view"} WooCommerce )"
                        R"(accepts API keys only over HTTPS.)")},
        {WooCommerceAPIError::invalidURL(), QStringLiteral("URL WooCommerce invalide."),
         QStringLiteral("Invalid WooCommerce URL.")},
        {WooCommerceAPIError::emptyResponse(), QStringLiteral("Réponse WooCommerce vide."),
         QStringLiteral("Empty WooCommerce response.")},
        {WooCommerceAPIError::invalidResponse(), QStringLiteral("Réponse WooCommerce invalide."),
         QStringLiteral("Invalid WooCommerce response.")},
    };
    for (const Case& c : cases) {
        test::useLanguage(AppLanguage::french);
        EXPECT_EQ(c.error.localizedDescription(), c.french);
        test::useLanguage(AppLanguage::english);
        EXPECT_EQ(c.error.localizedDescription(), c.english);
    }
}

// What a status message quotes of the answer, whether the credentials were refused, and when
// a refusal on a plain http:// address adds the HTTPS hint.
TEST(WooCommerceAPIClientRulesTest, StatusMessagesStayShortAndTellRefusedCredentials) {
    test::useLanguage(AppLanguage::english);
    const QString cannotView = QStringLiteral(
        R"({"code":"woocommerce_rest_cannot_view","message":"Sorry, you cannot view this resource.","data":{"status":401}})");
    const QString badSecret = QStringLiteral(R"({"code":"woocommerce_rest_authentication_error","data":{}})");
    const QString longJson =
        QStringLiteral(R"({"message":")") + QString(1200, u'é') + QStringLiteral(R"("})");
    const QString hint = QStringLiteral(" WooCommerce accepts API keys only over HTTPS.");
    struct Case {
        const char* store;
        int status;
        QString body;
        QString detail;
        bool refuses;
    };
    const Case cases[] = {
        {"http://shop.example", 401, cannotView, cannotView + hint, true},
        {"https://shop.example", 401, cannotView, cannotView, true},
        {"http://shop.example", 401, badSecret, badSecret, true},
        {"http://shop.example", 403, QStringLiteral(R"({"code":"woocommerce_rest_cannot_edit"})"),
         QStringLiteral(R"({"code":"woocommerce_rest_cannot_edit"})"), true},
        {"http://shop.example", 404, QStringLiteral(R"({"code":"woocommerce_rest_cannot_view"})"),
         QStringLiteral(R"({"code":"woocommerce_rest_cannot_view"})"), false},
        {"http://shop.example", 401, QStringLiteral(R"({"code":"rest_forbidden"})"),
         QStringLiteral(R"({"code":"rest_forbidden"})"), false},
        {"https://shop.example", 500, longJson, longJson.left(1000) + u'…', false},
        {"https://shop.example", 404, QStringLiteral("\n <!DOCTYPE html>") + QString(60'000, u'x'),
         QStringLiteral("an HTML page, not the WooCommerce API: check the store address"), false},
        {"https://shop.example", 502, QStringLiteral(" Bad\n  gateway ") + QString(300, u'y'),
         QStringLiteral("a text answer, not the WooCommerce API: Bad gateway ") + QString(188, u'y') + u'…',
         false},
        {"https://shop.example", 401, QStringLiteral(" \r\n"), QStringLiteral("an empty answer"), false},
    };
    for (const Case& c : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->answers.push_back({c.status, {}, c.body.toUtf8()});
        const WooCommerceAPIClient api(QUrl(QString::fromLatin1(c.store)), QStringLiteral("k"),
                                       QStringLiteral("s"), transport);
        try {
            api.fetchProduct(1);
            ADD_FAILURE() << c.status;
        } catch (const WooCommerceAPIError& error) {
            EXPECT_EQ(error.localizedDescription(), QStringLiteral("WooCommerce error ") +
                                                        QString::number(c.status) + QStringLiteral(": ") +
                                                        c.detail);
            EXPECT_EQ(error.refusesCredentials(), c.refuses) << c.body.left(60).toStdString();
        }
    }
}

// The request URL as it goes on the wire, for saved addresses of every shape.
TEST(WooCommerceAPIClientRulesTest, RequestURLsKeepTheSavedRootAndDropEverythingElse) {
    struct Case {
        const char* saved;
        const char* expected;
    };
    const Case cases[] = {
        {"https://shop.example", "https://shop.example/wp-json/wc/v3/products/12/variations/34"},
        {"https://shop.example/", "https://shop.example/wp-json/wc/v3/products/12/variations/34"},
        {"https://shop.example/boutique",
         "https://shop.example/boutique/wp-json/wc/v3/products/12/variations/34"},
        {"https://shop.example/boutique/",
         "https://shop.example/boutique/wp-json/wc/v3/products/12/variations/34"},
        {"https://shop.example:8443/ma%20boutique/",
         "https://shop.example:8443/ma%20boutique/wp-json/wc/v3/products/12/variations/34"},
        {"https://shop.example/?lang=fr", "https://shop.example/wp-json/wc/v3/products/12/variations/34"},
        {"https://shop.example/?", "https://shop.example/wp-json/wc/v3/products/12/variations/34"},
        {"https://shop.example/#top", "https://shop.example/wp-json/wc/v3/products/12/variations/34"},
        {"https://someone:hunter2@shop.example",
         "https://shop.example/wp-json/wc/v3/products/12/variations/34"},
        {"HTTPS://Shop.Example/Boutique",
         "https://shop.example/Boutique/wp-json/wc/v3/products/12/variations/34"},
        {"http://[::1]:8080", "http://[::1]:8080/wp-json/wc/v3/products/12/variations/34"},
    };
    for (const Case& c : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->answers.push_back({200, {}, QByteArrayLiteral(R"({"id": 34})")});
        const WooCommerceAPIClient api(QUrl(QString::fromUtf8(c.saved)), QStringLiteral("k"),
                                       QStringLiteral("s"), transport);
        api.fetchVariation(12, 34);
        ASSERT_EQ(transport->requests.size(), 1) << c.saved;
        EXPECT_EQ(transport->requests.at(0).url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.expected))
            << c.saved;
    }

    // Query items in order, encoded, on a root with a sub-path.
    auto transport = std::make_shared<ScriptedTransport>();
    transport->answers.push_back({200, {}, QByteArrayLiteral("[]")});
    const WooCommerceAPIClient api(QUrl(QStringLiteral("https://shop.example/boutique/?lang=fr")),
                                   QStringLiteral("k"), QStringLiteral("s"), transport);
    api.fetchProductsPage(2, 50,
                          QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), QTimeZone(-5 * 3600)));
    EXPECT_EQ(
        transport->requests.at(0).url.toString(QUrl::FullyEncoded),
        QStringLiteral("https://shop.example/boutique/wp-json/wc/v3/products?per_page=50&page=2&status=any"
                       "&modified_after=2025-01-01T04:59:59Z&dates_are_gmt=true&orderby=modified&order=asc"));
}

TEST(WooCommerceAPIClientRulesTest, SendsJsonHeadersAndAZeroFloorStockBody) {
    auto transport = std::make_shared<ScriptedTransport>();
    const WooCommerceAPIClient api(QUrl(QStringLiteral("https://shop.example/")), QStringLiteral("clé"),
                                   QStringLiteral("s:e"), transport);
    transport->answers.push_back({200, {}, QByteArrayLiteral(R"({"id": 3, "stock_quantity": 0})")});
    transport->answers.push_back({200, {}, QByteArrayLiteral(R"({"id": 3})")});
    EXPECT_EQ(api.updateVariation(2, 3, -7).stockQuantity, 0);
    EXPECT_EQ(api.fetchProduct(3).stockQuantity, std::nullopt);

    const HttpRequest& put = transport->requests.at(0);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.url.toString(),
              QStringLiteral("https://shop.example/wp-json/wc/v3/products/2/variations/3"));
    EXPECT_EQ(put.body, QByteArrayLiteral(R"({"manage_stock":true,"stock_quantity":0})"));
    EXPECT_EQ(put.headers,
              (QList<HttpHeader>{{"Accept", "application/json"},
                                 {"Authorization", "Basic " + QByteArray("cl\xc3\xa9:s:e").toBase64()},
                                 {"Content-Type", "application/json"}}));
    const HttpRequest& get = transport->requests.at(1);
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.body, std::nullopt);
    EXPECT_EQ(get.headers.size(), 2);
    EXPECT_FALSE(get.url.hasQuery());
    EXPECT_FALSE(get.url.toString().contains(u'?'));
}

} // namespace
} // namespace tallybrook
