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

using namespace Qt::StringLiterals;
using test::scriptedClient;
using test::ScriptedTransport;
using test::targetsOf;

WooCommerceAPIError apiErrorOf(const std::function<void()>& work) {
    return test::errorOf<WooCommerceAPIError>(work, WooCommerceAPIError::invalidResponse());
}

class WooCommerceAPIClientTest : public test::ShopTest {
protected:
    QUrl shopURL(const QString& path) const {
        QUrl url = shop->url();
        url.setPath(path);
        return url;
    }
};

TEST_F(WooCommerceAPIClientTest, ReadsPagesAndUpdatesAsTheShopAnswers) {
    const auto api = client();
    EXPECT_NO_THROW(api.validateCredentials());
    EXPECT_EQ(api.fetchProduct(12).sku, u"B-12"_s);
    EXPECT_EQ(api.fetchProduct(40).name, u"Vase &amp; coupelle"_s); // as WordPress stores it
    const auto parentManaged = api.fetchVariation(30, 31);
    EXPECT_EQ(parentManaged.manageStock, false);
    EXPECT_EQ(parentManaged.stockQuantity, 9); // the parent's stock

    const auto first = api.fetchProductsPage(1, 4);
    EXPECT_EQ(first.items.size(), 4);
    EXPECT_EQ(first.total, 6);
    EXPECT_EQ(first.totalPages, 2);
    EXPECT_EQ(api.fetchVariationsPage(20, 1, 100).items.size(), 3);
    // 11:00:30.250 at UTC+2 is 09:00:30 UTC: products modified later, oldest first.
    QList<qint64> modified;
    for (const auto& item :
         api.fetchProductsPage(1, 10, QDateTime({2024, 5, 2}, {11, 0, 30, 250}, QTimeZone(7200))).items) {
        modified.append(item.id);
    }
    EXPECT_EQ(modified, (QList<qint64>{13, 14, 20, 30, 40}));

    EXPECT_EQ(api.updateProduct(12, -3).stockQuantity, 0);
    EXPECT_EQ(api.updateVariation(20, 23, 4).manageStock, true);
    EXPECT_EQ(shop->stock(12), 0);
    EXPECT_EQ(shop->stock(20, 23), 4);
    EXPECT_EQ(targetsOf(shop->requestLog()),
              (QStringList{u"/products?per_page=1&page=1"_s, u"/products/12"_s, u"/products/40"_s,
                           u"/products/30/variations/31"_s, u"/products?per_page=4&page=1&status=any"_s,
                           u"/products/20/variations?per_page=100&page=1&status=any"_s,
                           u"/products?per_page=10&page=1&status=any&modified_after=2024-05-02T09:00:30Z"
                           u"&dates_are_gmt=true&orderby=modified&order=asc"_s,
                           u"/products/12"_s, u"/products/20/variations/23"_s}));
    EXPECT_EQ(shop->requestLog().last().body, R"({"manage_stock":true,"stock_quantity":4})");
}

// A shop installed in a folder: the saved folder, with or without "/", reaches the API; any
// other address meets WordPress's themed 404 page, which the message names in a few words.
TEST_F(WooCommerceAPIClientTest, ReachesAShopInAFolderAndNamesAWrongAddressBriefly) {
    DemoShopOptions options;
    options.sitePath = u"/boutique"_s;
    restartShop(options);
    for (const QString& saved : {u"/boutique"_s, u"/boutique/"_s}) {
        EXPECT_EQ(client(shopURL(saved)).fetchVariation(20, 21).stockQuantity, 3) << saved.toStdString();
    }
    const auto error = apiErrorOf([&] { client(shopURL(u"/shop"_s)).fetchProduct(12); });
    EXPECT_GT(error.body().size(), 50'000);
    EXPECT_EQ(error.localizedDescription(),
              u"WooCommerce error 404: an HTML page, not the WooCommerce API: check the store address"_s);
}

TEST_F(WooCommerceAPIClientTest, RefusesUnusableURLsBeforeAnyRequest) {
    const QString port = QString::number(shop->port());
    for (const QString& text :
         QStringList{QString(), u"127.0.0.1:"_s + port, u"ftp://127.0.0.1:"_s + port, u"http://"_s,
                     u"/wp-json"_s, u"mailto:shop@example.com"_s, u"http://exa mple.com"_s}) {
        const auto error = apiErrorOf([&] { client(QUrl(text)).fetchProduct(12); });
        EXPECT_EQ(error, WooCommerceAPIError::invalidURL()) << text.toStdString();
        EXPECT_EQ(error.localizedDescription(), u"Invalid WooCommerce URL."_s);
    }
    EXPECT_EQ(shop->requestCount(), 0);
}

// Answers no shop gives on purpose: the client's own rules on status, body and headers.
TEST(WooCommerceAPIClientRulesTest, JudgesStatusAndBodyInOrder) {
    test::useLanguage(AppLanguage::english);
    auto transport = std::make_shared<ScriptedTransport>();
    const auto api = scriptedClient(transport);
    // clang-format off
    const std::pair<HttpResponse, std::optional<WooCommerceAPIError>> cases[] = {
        {{204, {}, {}}, WooCommerceAPIError::emptyResponse()}, {{200, {}, {}}, WooCommerceAPIError::emptyResponse()},
        {{200, {}, R"({"id": 1})"}, std::nullopt},                 {{299, {}, R"({"id": 1})"}, std::nullopt},
        {{100, {}, "x"}, WooCommerceAPIError::httpStatus(100, u"x"_s)}, {{199, {}, "x"}, WooCommerceAPIError::httpStatus(199, u"x"_s)},
        {{300, {}, {}}, WooCommerceAPIError::httpStatus(300, {})},      {{599, {}, "x"}, WooCommerceAPIError::httpStatus(599, u"x"_s)},
        {{500, {}, "\xff\xfe broken"}, WooCommerceAPIError::httpStatus(500, {})}, // not UTF-8: no text
        {{503, {}, "Erreur: d\xc3\xa9j\xc3\xa0"}, WooCommerceAPIError::httpStatus(503, u"Erreur: déjà"_s)},
        {{600, {}, "{}"}, WooCommerceAPIError::invalidResponse()}, {{99, {}, "{}"}, WooCommerceAPIError::invalidResponse()},
        {{0, {}, "{}"}, WooCommerceAPIError::invalidResponse()},
    };
    // clang-format on
    for (const auto& [answer, expected] : cases) {
        transport->answers.push_back(answer);
        try {
            api.fetchProduct(1);
            EXPECT_FALSE(expected.has_value()) << answer.statusCode;
        } catch (const WooCommerceAPIError& error) {
            EXPECT_TRUE(expected && error == *expected) << answer.statusCode;
        }
    }
}

TEST(WooCommerceAPIClientRulesTest, ReadsPageHeadersAsStrictIntegersWhateverTheirCase) {
    auto transport = std::make_shared<ScriptedTransport>();
    const auto api = scriptedClient(transport);
    // clang-format off
    const std::tuple<QList<HttpHeader>, std::optional<qint64>, std::optional<qint64>> cases[] = {
        {{{"X-WP-Total", "42"}, {"X-WP-TotalPages", "3"}}, 42, 3}, {{{"x-wp-total", "+42"}, {"X-WP-TOTALPAGES", "007"}}, 42, 7},
        {{{"X-WP-Total", " 42"}, {"X-WP-TotalPages", "3.0"}}, {}, {}}, {{{"X-WP-Total", "99999999999999999999"}}, {}, {}}, {{}, {}, {}},
    };
    // clang-format on
    for (const auto& [headers, total, totalPages] : cases) {
        transport->answers.push_back({200, headers, "[]"});
        const auto page = api.fetchVariationsPage(5, 1, 10);
        EXPECT_EQ(page.total, total);
        EXPECT_EQ(page.totalPages, totalPages);
    }
}

// What a status message quotes of the answer, whether the credentials were refused, and when
// a refusal on a plain http:// address adds the HTTPS hint.
TEST(WooCommerceAPIClientRulesTest, StatusMessagesStayShortAndTellRefusedCredentials) {
    test::useLanguage(AppLanguage::english);
    const QString cannotView = uR"({"code":"woocommerce_rest_cannot_view","data":{"status":401}})"_s;
    const QString badSecret = uR"({"code":"woocommerce_rest_authentication_error","data":{}})"_s;
    const QString cannotEdit = uR"({"code":"woocommerce_rest_cannot_edit"})"_s;
    const QString longJson = uR"({"message":")"_s + QString(1200, u'é') + uR"("})"_s;
    const QString hint = u" WooCommerce accepts API keys only over HTTPS."_s;
    const QString forbidden = uR"({"code":"rest_forbidden"})"_s;
    const QString html = u"an HTML page, not the WooCommerce API: check the store address"_s;
    const QString text =
        u"a text answer, not the WooCommerce API: Bad gateway "_s + QString(188, u'y') + u'…';
    // clang-format off
    const std::tuple<const char*, int, QString, QString, bool> cases[] = {
        {"http://s.example", 401, cannotView, cannotView + hint, true}, {"https://s.example", 401, cannotView, cannotView, true},
        {"http://s.example", 401, badSecret, badSecret, true},          {"http://s.example", 403, cannotEdit, cannotEdit, true},
        {"http://s.example", 403, cannotView, cannotView, true},        {"http://s.example", 404, cannotView, cannotView, false},
        {"http://s.example", 401, forbidden, forbidden, false},         {"https://s.example", 500, longJson, longJson.left(1000) + u'…', false},
        {"https://s.example", 404, u"\n <!DOCTYPE html>"_s + QString(60'000, u'x'), html, false},
        {"https://s.example", 502, u" Bad\n  gateway "_s + QString(300, u'y'), text, false},
        {"https://s.example", 401, u" \r\n"_s, u"an empty answer"_s, false},
    };
    // clang-format on
    for (const auto& [store, status, body, detail, refuses] : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->answers.push_back({status, {}, body.toUtf8()});
        const auto error =
            apiErrorOf([&] { scriptedClient(transport, QString::fromLatin1(store)).fetchProduct(1); });
        EXPECT_EQ(error.localizedDescription(),
                  u"WooCommerce error "_s + QString::number(status) + u": "_s + detail);
        EXPECT_EQ(error.refusesCredentials(), refuses) << status << body.left(60).toStdString();
    }
}

// Made in English (the tests above read them so), read in French.
TEST(WooCommerceAPIClientRulesTest, ErrorDescriptionsFollowTheLanguageWhenRead) {
    test::useLanguage(AppLanguage::english);
    // clang-format off
    const std::pair<WooCommerceAPIError, QString> cases[] = {
        {WooCommerceAPIError::httpStatus(503, u"<p>100% down</p>"_s), u"Erreur WooCommerce 503: une page HTML, pas l'API WooCommerce: vérifiez l'adresse de la boutique"_s},
        {WooCommerceAPIError::httpStatus(401, uR"({"code":"woocommerce_rest_cannot_view"})"_s, true),
         uR"(Erreur WooCommerce 401: {"code":"woocommerce_rest_cannot_view"} WooCommerce n'accepte les clés API qu'en HTTPS.)"_s},
        {WooCommerceAPIError::httpStatus(502, u"Bad gateway"_s), u"Erreur WooCommerce 502: une réponse texte, pas l'API WooCommerce: Bad gateway"_s},
        {WooCommerceAPIError::httpStatus(502, {}), u"Erreur WooCommerce 502: une réponse vide"_s},
        {WooCommerceAPIError::emptyResponse(), u"Réponse WooCommerce vide."_s},
    };
    // clang-format on
    test::useLanguage(AppLanguage::french);
    for (const auto& [error, french] : cases) {
        EXPECT_EQ(error.localizedDescription(), french);
    }
}

// The request as it goes on the wire, for saved addresses of every shape: the credentials only
// in the Authorization header, never in the URL.
TEST(WooCommerceAPIClientRulesTest, RequestsKeepTheSavedRootAndDropEverythingElse) {
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"https://shop.example", "https://shop.example"}, {"https://shop.example/", "https://shop.example"},
        {"https://shop.example/boutique", "https://shop.example/boutique"}, {"https://shop.example/boutique/", "https://shop.example/boutique"},
        {"https://shop.example:8443/ma%20boutique/", "https://shop.example:8443/ma%20boutique"},
        {"https://shop.example/?lang=fr", "https://shop.example"}, {"https://shop.example/?", "https://shop.example"},
        {"https://shop.example/#top", "https://shop.example"}, {"https://someone:hunter2@shop.example", "https://shop.example"},
        {"HTTPS://Shop.Example/Boutique", "https://shop.example/Boutique"}, {"http://[::1]:8080", "http://[::1]:8080"},
    };
    // clang-format on
    for (const auto& [saved, root] : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->answers.push_back({200, {}, R"({"id": 34})"});
        scriptedClient(transport, QString::fromUtf8(saved)).fetchVariation(12, 34);
        ASSERT_EQ(transport->requests.size(), 1) << saved;
        EXPECT_EQ(transport->requests.at(0).url.toString(QUrl::FullyEncoded),
                  QString::fromUtf8(root) + u"/wp-json/wc/v3/products/12/variations/34"_s);
        EXPECT_EQ(transport->requests.at(0).headers,
                  (QList<HttpHeader>{{"Accept", "application/json"},
                                     {"Authorization", "Basic " + QByteArray("k:s").toBase64()}}));
        EXPECT_EQ(transport->requests.at(0).body, std::nullopt);
    }

    // The stock body of an update with its JSON header; credentials encoded as UTF-8.
    auto transport = std::make_shared<ScriptedTransport>();
    transport->answers.push_back({200, {}, R"({"id": 3, "stock_quantity": 0})"});
    const WooCommerceAPIClient api(QUrl(u"https://shop.example/boutique/?lang=fr"_s), u"clé"_s, u"s:e"_s,
                                   transport);
    EXPECT_EQ(api.updateVariation(2, 3, -7).stockQuantity, 0);
    const HttpRequest& put = transport->requests.at(0);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.url.toString(), u"https://shop.example/boutique/wp-json/wc/v3/products/2/variations/3"_s);
    EXPECT_EQ(put.body, R"({"manage_stock":true,"stock_quantity":0})");
    EXPECT_EQ(put.headers,
              (QList<HttpHeader>{{"Accept", "application/json"},
                                 {"Authorization", "Basic " + QByteArray("cl\xc3\xa9:s:e").toBase64()},
                                 {"Content-Type", "application/json"}}));
}

} // namespace
} // namespace tallybrook
