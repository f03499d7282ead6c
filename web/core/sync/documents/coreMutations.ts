/**
 * The mutations of the core's own screens: sign-in and sign-up, the set-up wizard and the account
 * settings, and the push subscription. Feature screens' mutations live with their features.
 */
import { parse } from 'graphql';

/** The seven set-up flags every set-up step answers with. */
const SETUP_FLAGS = `accountSetup {
  basicSetupCompleted sessionSetupCompleted systemConfigurationSet feesStructureSet
  profileCompleted reportPreferencesSet attendanceSettingsSet
}`;

export const LOGIN = parse(`mutation login($email: String!, $password: String!) {
  login(email: $email, password: $password) {
    token
    expiresIn
    admin {
      accountSetup { basicSetupCompleted systemConfigurationSet sessionSetupCompleted profileCompleted reportPreferencesSet feesStructureSet attendanceSettingsSet }
      emailVerification { verified }
      address { street city state country zip }
      awardCategories
      branding { banner logo signature stamp themeColor }
      educationSystem { system classes cassPercentages categories { name classes } }
      session { id }
      email id name phone
      reportPreferences {
        healthReportSettings { enabled dayOfMonth time includeStaffNames }
        crossSchoolBenchmarking { optedIn optedInAt }
      }
    }
  }
}`);

export const SIGNUP = parse(`mutation signup($email: String!, $password: String!) {
  signup(email: $email, password: $password) { token expiresIn admin { email id } password }
}`);

export const VERIFY_SIGNUP_EMAIL = parse(`mutation verifySignupEmail($id: ID!, $code: String!) {
  verifySignupEmail(id: $id, code: $code) { id emailVerification { verified verifiedAt } }
}`);

export const RESEND_SIGNUP_CODE = parse(`mutation resendSignupCode($id: ID!) {
  resendSignupCode(id: $id) { success message }
}`);

export const BASIC_SETUP = parse(`mutation basicSetup($input: BasicSetup!) {
  basicSetup(input: $input) {
    ${SETUP_FLAGS}
    address { street city state country }
    phone
    branding { banner logo themeColor stamp }
    email id name
  }
}`);

export const SESSION_SETUP = parse(`mutation sessionSetup($input: SessionSetup!) {
  sessionSetup(input: $input) {
    ${SETUP_FLAGS}
    classes { id sections { id section } class name }
    educationSystem { system terms cass cassPercentages categories { name classes } classes }
    session { id currentTerm terms { end name start } year }
    subjects { id name }
  }
}`);

export const SYSTEM_CONFIGURATION_SETUP = parse(`mutation systemConfigurationSetup($input: SystemConfigurationSetup!) {
  systemConfigurationSetup(input: $input) {
    id
    ${SETUP_FLAGS}
    systemConfiguration { allowParentAccess enableGradingOverrides enableOnlineExams noOfPeriods parentCommunication privacy signupOption }
  }
}`);

export const FEES_STRUCTURE_SETUP = parse(`mutation feesStructureSetup($input: FeesStructureSetup!) {
  feesStructureSetup(input: $input) { id ${SETUP_FLAGS} feesStructure }
}`);

export const ATTENDANCE_SETTINGS_UPDATE = parse(`mutation attendanceSettingsUpdate($input: AttendanceSettingsUpdate!) {
  attendanceSettingsUpdate(input: $input) {
    id
    ${SETUP_FLAGS}
    markAttendanceSettings {
      markLateAfter markAbsentAfter closeTime maxAbsentDays gateEnabled notifyGateEntry notifyGateExit
      smsOnAbsence smsOnArrivalAfterAbsence consecutiveAbsenceAlertDays saturdayAttendance sundayAttendance
    }
    staffAttendanceSettings {
      markLateAfter markAbsentAfter closeTime maxAbsentDays enabled geofencingEnabled radiusMeters
      saturdayAttendance sundayAttendance gateCardScanning
    }
    location { latitude longitude }
  }
}`);

export const PROFILE_SETUP = parse(`mutation profileSetup($input: ProfileSetup!) {
  profileSetup(input: $input) {
    id
    ${SETUP_FLAGS}
    profile { description motto website contactEmail establishedYear }
  }
}`);

export const REPORT_PREFERENCES_SETUP = parse(`mutation reportPreferencesSetup($input: ReportPreferencesSetup!) {
  reportPreferencesSetup(input: $input) { id ${SETUP_FLAGS} }
}`);

export const ADDRESS_UPDATE = parse(`mutation addressUpdate($input: AddressUpdate!) {
  addressUpdate(input: $input) { id address { street city state country zip } }
}`);

export const BRANDING_UPDATE = parse(`mutation brandingUpdate($input: BrandingUpdate!) {
  brandingUpdate(input: $input) { id branding { banner logo signature stamp themeColor } }
}`);

export const INFO_UPDATE = parse(`mutation infoUpdate($input: InfoUpdate!) {
  infoUpdate(input: $input) { id phone name }
}`);

export const PASSWORD_UPDATE = parse(`mutation passwordUpdate($input: PasswordUpdate!) {
  passwordUpdate(input: $input) { success message token expiresIn }
}`);

export const DELETE_ACCOUNT = parse(`mutation deleteAccount {
  deleteAccount { success message }
}`);

/** Sent by the application root with the browser's push subscription once notifications are allowed. */
export const ADD_PUSH_SUBSCRIPTION = parse(`mutation AddPushSubscription($sub: PushSubscriptionInput!) {
  addPushSubscription(sub: $sub) { success message }
}`);
