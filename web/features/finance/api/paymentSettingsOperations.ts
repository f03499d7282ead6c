/** The school server's operations behind the Finance & Payments settings: banks, the payout account, the part-payment rule. */
import { gql } from '@apollo/client';

export const FEE_PAYMENT_SETTINGS = gql`
  query FeePaymentSettings {
    feePaymentSettings {
      minPartPaymentMode
      minPartPaymentValue
      payoutAccountUsable
      payoutAccount {
        bankCode
        bankName
        accountNumber
        accountName
        feeBearer
      }
    }
  }
`;

export const PAYSTACK_BANKS = gql`
  query PaystackBanks {
    paystackBanks {
      name
      code
    }
  }
`;

export const RESOLVE_PAYSTACK_ACCOUNT = gql`
  query ResolvePaystackAccount($bankCode: String!, $accountNumber: String!) {
    resolvePaystackAccount(bankCode: $bankCode, accountNumber: $accountNumber) {
      accountNumber
      accountName
    }
  }
`;

export const CREATE_PAYSTACK_SUBACCOUNT = gql`
  mutation CreatePaystackSubaccount($input: CreatePaystackSubaccountInput!) {
    createPaystackSubaccount(input: $input) {
      id
      paystackSubaccount {
        code
        bankName
        accountNumber
        accountName
        feeBearer
        status
      }
    }
  }
`;

export const SET_FEE_BEARER = gql`
  mutation SetFeeBearer($input: SetFeeBearerInput!) {
    setFeeBearer(input: $input) {
      id
      paystackSubaccount {
        feeBearer
      }
    }
  }
`;

export const UPDATE_FEE_PAYMENT_SETTINGS = gql`
  mutation UpdateFeePaymentSettings($input: FeePaymentSettingsInput!) {
    updateFeePaymentSettings(input: $input) {
      minPartPaymentMode
      minPartPaymentValue
      payoutAccountUsable
      payoutAccount {
        bankCode
        bankName
        accountNumber
        accountName
        feeBearer
      }
    }
  }
`;
