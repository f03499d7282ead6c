/**
 * The settings pages' server operations. Each school section selects the id and
 * the object it saved, so the answer can be merged into the store's school.
 */
import { parse } from 'graphql';

export {
  ADDRESS_UPDATE,
  BRANDING_UPDATE,
  DELETE_ACCOUNT,
  INFO_UPDATE,
  PASSWORD_UPDATE,
} from '@/core/sync/documents/coreMutations';

const SYSTEM_CONFIGURATION =
  'systemConfiguration { allowParentAccess enableGradingOverrides enableOnlineExams noOfPeriods parentCommunication privacy signupOption }';
const MARK_ATTENDANCE =
  'markAttendanceSettings { markLateAfter markAbsentAfter closeTime maxAbsentDays consecutiveAbsenceAlertDays saturdayAttendance sundayAttendance gateEnabled notifyGateEntry notifyGateExit smsOnAbsence smsOnArrivalAfterAbsence }';
const STAFF_ATTENDANCE =
  'staffAttendanceSettings { markLateAfter markAbsentAfter closeTime maxAbsentDays saturdayAttendance sundayAttendance enabled geofencingEnabled gateCardScanning radiusMeters }';
const REPORT_PREFERENCES = `reportPreferences {
  administrativeDetailsSettings { showClassTeacher showFinalYearAverage showNoOfStudents showPosition showPrincipalSignature showStamp showSubjectTeacher showTeacherSignature }
  affectiveAreasSettings { showAttentiveness showAttitude showCooperation showHonesty showLeadershipSkills showNeatness showPoliteness showPunctuality showRespect showVerbalFluency }
  attendanceSettings { showAttendance showDaysAbsent showDaysPresent }
  cognitiveSkillsSettings { showProblemSolving showCriticalThinking showCreativity }
  extracurricularActivitiesSettings { showSportsParticipation showClubInvolvement showArtProjects }
  grading { showGradingSystem showRatingKey }
  psychomotorSkillsSettings { showCraftSkills showDance showDrama showDrawing showHandwriting showMusicalSkills showPhysicalFitness showSports }
  remarksSettings { showAcademicSummary showBehavioralNote showGrade showParentFeedback showRemark showSubjectTeacherComment defaultAcademicSummary defaultBehavioralNote }
  reportCardSettings { showReportCardTitle showReportCardDate showWatermark reportCardTitle }
  schoolDetailsSettings { showSchoolLogo showStamp }
  studentDetailsSettings { showAdmissionNo showDateOfBirth showGender showPicture }
  gradeSystem ratingKeys
}`;
const API_ACCESS = 'apiAccess { enabled apiKey apiKeyHint apiKeyCreatedAt webhookUrl allowedOrigins }';
const FEEDBACK = 'feedback { id category subject message status createdAt }';

export const SYSTEM_CONFIGURATION_SAVE = parse(`mutation systemConfigurationSetup($input: SystemConfigurationSetup!) {
  systemConfigurationSetup(input: $input) { id ${SYSTEM_CONFIGURATION} }
}`);
export const SESSION_SETTINGS_UPDATE = parse(`mutation sessionSettingsUpdate($input: SessionSettingsUpdate!) {
  sessionSettingsUpdate(input: $input) { id sessionSettings { spansTwoYears } }
}`);
export const SECURITY_SETTINGS_UPDATE = parse(`mutation securitySettingsUpdate($input: SecuritySettingsUpdate!) {
  securitySettingsUpdate(input: $input) { id securitySettings { passwordMinLength requireSpecialChar twoFactorRequired sessionTimeoutMinutes maxLoginAttempts lockoutDurationMinutes auditLogRetentionDays } }
}`);
export const FEES_STRUCTURE_SAVE = parse(`mutation feesStructureSetup($input: FeesStructureSetup!) {
  feesStructureSetup(input: $input) { id feesStructure }
}`);
export const SCHOOL_PROFILE_SAVE = parse(`mutation profileSetup($input: ProfileSetup!) {
  profileSetup(input: $input) { id profile { description motto website contactEmail establishedYear } }
}`);
export const ATTENDANCE_SETTINGS_SAVE = parse(`mutation attendanceSettingsUpdate($input: AttendanceSettingsUpdate!) {
  attendanceSettingsUpdate(input: $input) { id ${MARK_ATTENDANCE} ${STAFF_ATTENDANCE} location { latitude longitude } }
}`);
export const REPORT_PREFERENCES_SAVE = parse(`mutation reportPreferencesSetup($input: ReportPreferencesSetup!) {
  reportPreferencesSetup(input: $input) { id ${REPORT_PREFERENCES} }
}`);
export const DATA_MANAGEMENT_SETTINGS_UPDATE =
  parse(`mutation dataManagementSettingsUpdate($input: DataManagementSettingsUpdate!) {
  dataManagementSettingsUpdate(input: $input) { id dataManagementSettings { autoBackupEnabled backupFrequencyDays dataRetentionMonths allowDataExport } }
}`);
export const MOBILE_APP_SETTINGS_UPDATE = parse(`mutation mobileAppSettingsUpdate($input: MobileAppSettingsUpdate!) {
  mobileAppSettingsUpdate(input: $input) { id mobileAppSettings { enabled allowParentLogin allowStudentLogin requirePinLogin sessionDurationHours } }
}`);
export const API_ACCESS_UPDATE = parse(`mutation apiAccessUpdate($input: ApiAccessUpdate!) {
  apiAccessUpdate(input: $input) { id ${API_ACCESS} }
}`);
export const REGENERATE_API_KEY = parse(`mutation regenerateApiKey($id: ID!) {
  regenerateApiKey(id: $id) { id ${API_ACCESS} }
}`);
export const SUBMIT_FEEDBACK = parse(`mutation submitFeedback($input: SubmitFeedbackInput!) {
  submitFeedback(input: $input) { id ${FEEDBACK} }
}`);
/** The help centre's contact form needs only to know that it arrived. */
export const SUBMIT_FEEDBACK_ID_ONLY = parse(`mutation submitFeedback($input: SubmitFeedbackInput!) {
  submitFeedback(input: $input) { id }
}`);
export const DELETE_FEEDBACK = parse(`mutation deleteFeedback($id: ID!, $feedbackId: ID!) {
  deleteFeedback(id: $id, feedbackId: $feedbackId) { id ${FEEDBACK} }
}`);

export const UPDATE_TEACHER = parse(`mutation UpdateTeacher($input: UpdateTeacherInput!) {
  updateTeacher(input: $input) {
    id firstName lastName email phone title sex image dob specialization department qualification
    address { street city state }
    emergencyContact { name phone relationship email address }
    bankDetails { accountName accountNumber bankName }
    documents { id name type url fileType issueDate expiryDate uploadedAt }
  }
}`);
export const TEACHER_PASSWORD_UPDATE = parse(`mutation TeacherPasswordUpdate($input: PasswordUpdate!) {
  teacherPasswordUpdate(input: $input) { success message token expiresIn }
}`);
