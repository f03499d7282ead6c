import { parse, specifiedRules, validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { SELECTIONS } from '../../sync/selections.js';
import { PULL_OPS, PUSH_OPS, STORES } from '../../sync/stores.js';
import { LIMITS, limitRules } from '../limits.js';
import { buildAppSchema } from '../schema.js';

const { schema } = buildAppSchema();

/** Turns "a, b {c}" into GraphQL selection syntax. */
const gqlSelection = (text: string) => text.replace(/,/g, ' ');

/** Validation errors of a page document, the limits of a signed-in caller included. */
function errorsOf(source: string): string[] {
  const limits = LIMITS.signedIn;
  return validate(schema, parse(source, { maxTokens: limits.tokens }), [...specifiedRules, ...limitRules(limits)]).map(
    (e) => e.message,
  );
}

/** The sign-in page's documents are sent without a token: they must pass the anonymous limits. */
function anonymousErrorsOf(source: string): string[] {
  const limits = LIMITS.anonymous;
  return validate(schema, parse(source, { maxTokens: limits.tokens }), limitRules(limits)).map((e) => e.message);
}

const ANONYMOUS = new Set(['login', 'teacherLogin', 'staffLogin', 'signup', 'SchoolByJoinCode', 'StaffSelfSignup']);

const SYNC_RESULT = `fragment SyncResult on SyncMutationResult {
  success syncedIds conflicts { id kind reason serverVersion clientVersion } idMappings { tempId realId }
}`;

describe("the page's documents validate against the schema", () => {
  const pulls = PULL_OPS.filter((op) => !op.whole).flatMap((op) =>
    (SELECTIONS[STORES.get(op.store)!.collection] ?? []).map((sel, i) => [op.field, i, sel] as const),
  );
  it.each(pulls)('%s with selection %i', (field, _i, selection) => {
    const name = field[0].toUpperCase() + field.slice(1);
    expect(
      errorsOf(
        `query ${name}($input: SyncInput!) { ${field}(input: $input) { hasMore cursor lastSync items { __typename ${gqlSelection(selection)} } } }`,
      ),
    ).toEqual([]);
  });

  it.each(PULL_OPS.filter((op) => op.whole).map((op) => op.field))('%s answers items as one JSON value', (field) => {
    expect(
      errorsOf(`query Q($input: SyncInput!) { ${field}(input: $input) { hasMore cursor lastSync items } }`),
    ).toEqual([]);
  });

  it.each(PUSH_OPS.map((op) => op.field))('%s with the SyncResult fragment', (field) => {
    expect(
      errorsOf(`mutation M($input: SyncMutationInput!) { ${field}(input: $input) { ...SyncResult } } ${SYNC_RESULT}`),
    ).toEqual([]);
  });

  it.each([
    [
      'GetStaffMovementChanges',
      'query GetStaffMovementChanges($input: SyncInput!) { getStaffMovementLogChanges(input: $input) { hasMore cursor lastSync items { id updatedAt } } }',
    ],
    [
      'OnStoresChanged',
      'subscription OnStoresChanged($school: ID!) { storesChanged(school: $school) { stores school } }',
    ],
    [
      'login',
      `mutation login($email: String!, $password: String!) { login(email: $email, password: $password) { token expiresIn admin {
      accountSetup { basicSetupCompleted systemConfigurationSet sessionSetupCompleted profileCompleted reportPreferencesSet feesStructureSet attendanceSettingsSet }
      emailVerification { verified } address { street city state country zip } awardCategories
      branding { banner logo signature stamp themeColor } educationSystem { system classes cassPercentages categories { name classes } }
      session { id } email id name phone reportPreferences { healthReportSettings { enabled dayOfMonth time includeStaffNames } crossSchoolBenchmarking { optedIn optedInAt } } } } }`,
    ],
    [
      'teacherLogin',
      `mutation teacherLogin($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token expiresIn teacher {
      address { city state street } availability { basedOn { id } availability { day availablePeriods } fixedSchedules { class { id } day event facility { id name } note period subject { id name } type } }
      classSectionId dob email id image firstName lastName noOfQuestions noOfStudents noOfSubjects questions { id } phone schoolId school { id } updatedAt role title sex permissions effectivePermissions subjects { subject { name id } classes } } } }`,
    ],
    [
      'staffLogin',
      `mutation staffLogin($email: String!, $password: String!) { staffLogin(email: $email, password: $password) { token expiresIn role staff {
      id staffType firstName lastName email school { id name } supervisor { id firstName lastName staffType } license { number type expiryDate } } } }`,
    ],
    [
      'refreshes',
      'mutation R { refreshToken { token expiresIn } teacherRefreshToken { token expiresIn } staffRefreshToken { token expiresIn } }',
    ],
    [
      'signup',
      'mutation signup($email: String!, $password: String!) { signup(email: $email, password: $password) { token expiresIn admin { email id } password } }',
    ],
    [
      'verifySignupEmail',
      'mutation verifySignupEmail($id: ID!, $code: String!) { verifySignupEmail(id: $id, code: $code) { id emailVerification { verified verifiedAt } } }',
    ],
    ['resendSignupCode', 'mutation resendSignupCode($id: ID!) { resendSignupCode(id: $id) { success message } }'],
    ['infoUpdate', 'mutation infoUpdate($input: InfoUpdate!) { infoUpdate(input: $input) { id phone name } }'],
    [
      'SchoolByJoinCode',
      'query SchoolByJoinCode($joinCode: String!) { schoolByJoinCode(joinCode: $joinCode) { id name branding { logo } } }',
    ],
    [
      'StaffSelfSignup',
      'mutation StaffSelfSignup($input: StaffSelfSignupInput!) { staffSelfSignup(input: $input) { success message } }',
    ],
    [
      'systemConfigurationSetup',
      'mutation systemConfigurationSetup($input: SystemConfigurationSetup!) { systemConfigurationSetup(input: $input) { id accountSetup { basicSetupCompleted } systemConfiguration { allowParentAccess enableGradingOverrides enableOnlineExams noOfPeriods parentCommunication privacy signupOption } } }',
    ],
    [
      'profileSetup',
      'mutation profileSetup($input: ProfileSetup!) { profileSetup(input: $input) { id accountSetup { profileCompleted } profile { description motto website contactEmail establishedYear } } }',
    ],
    [
      'attendanceSettingsUpdate',
      'mutation attendanceSettingsUpdate($input: AttendanceSettingsUpdate!) { attendanceSettingsUpdate(input: $input) { id markAttendanceSettings { markLateAfter closeTime } staffAttendanceSettings { radiusMeters } location { latitude longitude } } }',
    ],
    [
      'AddPushSubscription',
      'mutation AddPushSubscription($sub: PushSubscriptionInput!) { addPushSubscription(sub: $sub) { success message } }',
    ],
    [
      'GetCasses without a variable',
      'query GetCasses($input: CassQueryInput) { casses(input: $input) { items { id name percentage term { id name } school { id } createdAt updatedAt _deleted deletedAt } total page limit } }',
    ],
    [
      'GetClubs',
      'query GetClubs($input: ClubQueryInput!) { clubs(input: $input) { items { id name } total page limit hasMore } }',
    ],
    [
      'pending staff',
      'query GetNonTeachingStaffPending($input: NonTeachingStaffQueryInput!) { getNonTeachingStaff(input: $input) { items { id firstName lastName email phone role roleCategory status createdAt } total } }',
    ],
    [
      'join codes and approval',
      'query MySchoolJoinCode { mySchoolJoinCode } mutation NewSchoolJoinCode { newSchoolJoinCode } mutation ApproveStaff($id: ID!) { approveStaff(id: $id) { id status } } mutation DisapproveStaff($id: ID!, $reason: String) { disapproveStaff(id: $id, reason: $reason) { id status } }',
    ],
  ])('%s', (name, source) => {
    expect(errorsOf(source)).toEqual([]);
    if (ANONYMOUS.has(name)) expect(anonymousErrorsOf(source)).toEqual([]);
  });
});
