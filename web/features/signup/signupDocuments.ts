/**
 * The server operations of sign-up and the set-up wizard. None carries a password beyond the
 * one `signup` and `StaffSelfSignup` create the account with: the wizard's steps are authorised
 * by the bearer token.
 */
import { gql } from '@apollo/client';

const ACCOUNT_SETUP = `accountSetup {
  basicSetupCompleted
  sessionSetupCompleted
  systemConfigurationSet
  feesStructureSet
  profileCompleted
  reportPreferencesSet
  attendanceSettingsSet
}`;

export const SIGNUP = gql`
  mutation signup($email: String!, $password: String!) {
    signup(email: $email, password: $password) {
      token
      expiresIn
      admin {
        email
        id
      }
    }
  }
`;

export const VERIFY_SIGNUP_EMAIL = gql`
  mutation verifySignupEmail($id: ID!, $code: String!) {
    verifySignupEmail(id: $id, code: $code) {
      id
      emailVerification {
        verified
        verifiedAt
      }
    }
  }
`;

export const RESEND_SIGNUP_CODE = gql`
  mutation resendSignupCode($id: ID!) {
    resendSignupCode(id: $id) {
      success
      message
    }
  }
`;

export const INFO_UPDATE = gql`
  mutation infoUpdate($input: InfoUpdate!) {
    infoUpdate(input: $input) {
      id
      phone
      name
    }
  }
`;

export const SCHOOL_BY_JOIN_CODE = gql`
  query SchoolByJoinCode($joinCode: String!) {
    schoolByJoinCode(joinCode: $joinCode) {
      id
      name
      branding {
        logo
      }
    }
  }
`;

export const STAFF_SELF_SIGNUP = gql`
  mutation StaffSelfSignup($input: StaffSelfSignupInput!) {
    staffSelfSignup(input: $input) {
      success
      message
    }
  }
`;

export const BASIC_SETUP = gql`
  mutation basicSetup($input: BasicSetup!) {
    basicSetup(input: $input) {
      ${ACCOUNT_SETUP}
      address {
        street
        city
        state
        country
      }
      phone
      branding {
        banner
        logo
        themeColor
        stamp
      }
      email
      id
      name
    }
  }
`;

export const SYSTEM_CONFIGURATION_SETUP = gql`
  mutation systemConfigurationSetup($input: SystemConfigurationSetup!) {
    systemConfigurationSetup(input: $input) {
      id
      ${ACCOUNT_SETUP}
      systemConfiguration {
        allowParentAccess
        enableGradingOverrides
        enableOnlineExams
        noOfPeriods
        parentCommunication
        privacy
        signupOption
      }
    }
  }
`;

export const FEES_STRUCTURE_SETUP = gql`
  mutation feesStructureSetup($input: FeesStructureSetup!) {
    feesStructureSetup(input: $input) {
      id
      ${ACCOUNT_SETUP}
      feesStructure
    }
  }
`;

export const PROFILE_SETUP = gql`
  mutation profileSetup($input: ProfileSetup!) {
    profileSetup(input: $input) {
      id
      ${ACCOUNT_SETUP}
      profile {
        description
        motto
        website
        contactEmail
        establishedYear
      }
    }
  }
`;

export const REPORT_PREFERENCES_SETUP = gql`
  mutation reportPreferencesSetup($input: ReportPreferencesSetup!) {
    reportPreferencesSetup(input: $input) {
      id
      ${ACCOUNT_SETUP}
    }
  }
`;

/** Marks an optional step done while its own screen is not part of this build. */
export const SKIP_SETUP_STEP = gql`
  mutation SkipSetupStep($input: SkipSetupStep!) {
    skipSetupStep(input: $input) {
      id
      ${ACCOUNT_SETUP}
    }
  }
`;
