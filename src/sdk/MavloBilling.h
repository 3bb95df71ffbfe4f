/*
 * Plain data records and callback types shared by the facade and the code that buys, lists,
 * confirms and restores products. A purchase starts from a product info plus options and reports
 * through a callback as a flag, an optional purchased product and an optional error. The same
 * purchased product record is what gets confirmed later. Nothing here validates or converts a
 * value.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace df {

// The billing records of the publisher SDK, passed through unchanged to the purchase code.

enum class MavloProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// The minimum needed to ask about or buy a product; an entry left without a Type counts as a
// consumable.
struct MavloProductInfo {
    MavloProductType Type = MavloProductType::Consumable;
    std::string Id;
};

struct MavloProduct {
    std::string Id;
    std::string Name;
    MavloProductType Type = MavloProductType::Consumable;
    std::string Description;
    // The numeric amount, held apart from its currency code and from the display text in
    // LocalizedPrice.
    double Price = 0.0;
    std::string CurrencyCode;
    std::string LocalizedPrice;
    std::string SubscriptionPeriod;
    std::vector<std::string> SubscriptionDiscounts;
};

struct MavloPurchasedProduct {
    std::string Id;
    std::string CurrencyCode;
    std::string LocalizedPrice;
    std::string Payload;
    std::string Store;
    std::string Signature;
    std::string TransactionId;
    MavloProductType Type = MavloProductType::Consumable;
    // Starts at 1, as in MavloPurchaseOptions, so a record that never sets it stands for a single
    // item.
    int Quantity = 1;
    std::string PurchaseToken;
};

/// A subscription record; StartDate, ExpirationDate and GracePeriodEndDate are Unix seconds.
struct MavloInAppSubscription {
    std::string ProductId;
    std::string TransactionId;
    bool IsActive = false;
    std::string AutoRenewProductId;
    int Status = 0;
    // A default of 0 reads as 1 January 1970, so an unset date compares as long past.
    int64_t StartDate = 0;
    int64_t ExpirationDate = 0;
    bool IsTrial = false;
    int64_t GracePeriodEndDate = 0;
    std::string CancelReason;
    bool WasIntro = false;
    bool WasTrial = false;
    std::string SubscriptionGroupIdentifier;
};

enum class MavloStore { AppStore = 0 };

struct MavloPurchaseOptions {
    MavloStore Store = MavloStore::AppStore;
    int Quantity = 1;
    bool IsOfferPersonalized = false;
    std::string DiscountToken;
};

// Values follow the order of the list, from Unknown at 0 to GoogleServiceDisconnected at 21.
// Inserting an entry in the middle shifts every later number, which matters wherever the number
// itself is stored or sent.
enum class MavloBillingErrorType {
    Unknown, ServerValidation, NoInternet, UserCancelled, EmptyProductIds, MissingPaymentProvider,
    PurchaseInProgress, PurchaseIsPending, ProductAlreadyBought, ItemAlreadyOwned, NotOwned,
    PaymentInterrupted, BadDeepLinkParameters, MissingWebPageURL, OffstoreWebPageURLMissing,
    WebPageEmptyResponse, OffstoreWebPageEmptyResponse, WebPageBadResponse, OffstoreWebPageBadResponse,
    Redirect, ProductNotSupported, GoogleServiceDisconnected
};

struct MavloBillingError {
    std::string Message;
    MavloBillingErrorType Type = MavloBillingErrorType::Unknown;
};

enum class MavloRestorePopupDisplayMode { Always = 0, SuccessOnly = 1, Never = 2 };

using MavloError = std::optional<MavloBillingError>;
using MavloProductsCallback = std::function<void(const std::vector<MavloProduct>&, const MavloError&)>;
using MavloPurchasedCallback =
    std::function<void(const std::vector<std::string>&, const std::vector<MavloInAppSubscription>&, const MavloError&)>;
using MavloNonConfirmedCallback = std::function<void(const std::vector<MavloPurchasedProduct>&, const MavloError&)>;
using MavloPurchaseCallback = std::function<void(bool, const std::optional<MavloPurchasedProduct>&, const MavloError&)>;
using MavloConfirmCallback = std::function<void(bool, const MavloError&)>;

}  // namespace df
