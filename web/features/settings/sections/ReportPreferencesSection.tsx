import { REPORT_PREFERENCES_SAVE } from '../api/settingsDocuments';
import { useSettingsPage } from '../SettingsContext';
import { normaliseReportPreferences, reportPreferencesForm } from '../settingsForms';
import { RowsEditor, SettingRow, ToggleGroup, type ToggleField } from '../SettingsWidgets';
import { useRecordForm } from '../useRecordForm';
import { SavingSection } from './SavingSection';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

export const reportPreferenceGroups: ReadonlyArray<{ key: string; title: string; fields: readonly ToggleField[] }> = [
  {
    key: 'administrativeDetailsSettings',
    title: 'Administrative Details',
    fields: [
      ['showClassTeacher', 'Class teacher', "Show the student's class teacher"],
      ['showFinalYearAverage', 'Final year average', 'Show the average of all terms in the final term'],
      ['showNoOfStudents', 'Number of students', 'Show the number of students in the class'],
      ['showPosition', 'Position', "Show the student's position in class"],
      ['showPrincipalSignature', "Principal's signature", "Show the principal's signature on the report"],
      ['showStamp', 'School stamp', 'Show the school stamp on the report'],
      ['showSubjectTeacher', 'Subject teacher', 'Show the name of each subject teacher'],
      ['showTeacherSignature', "Class teacher's signature", "Show the class teacher's signature on the report"],
    ],
  },
  {
    key: 'affectiveAreasSettings',
    title: 'Affective Areas',
    fields: [
      ['showAttentiveness', 'Attentiveness'],
      ['showAttitude', 'Attitude'],
      ['showCooperation', 'Cooperation'],
      ['showHonesty', 'Honesty'],
      ['showLeadershipSkills', 'Leadership skills'],
      ['showNeatness', 'Neatness'],
      ['showPoliteness', 'Politeness'],
      ['showPunctuality', 'Punctuality'],
      ['showRespect', 'Respect'],
      ['showVerbalFluency', 'Verbal fluency'],
    ],
  },
  {
    key: 'attendanceSettings',
    title: 'Attendance (on report card)',
    fields: [
      ['showAttendance', 'Attendance rate'],
      ['showDaysAbsent', 'Days absent'],
      ['showDaysPresent', 'Days present'],
    ],
  },
  {
    key: 'cognitiveSkillsSettings',
    title: 'Cognitive Skills',
    fields: [
      ['showProblemSolving', 'Problem solving'],
      ['showCriticalThinking', 'Critical thinking'],
      ['showCreativity', 'Creativity'],
    ],
  },
  {
    key: 'extracurricularActivitiesSettings',
    title: 'Extracurricular Activities',
    fields: [
      ['showSportsParticipation', 'Sports participation'],
      ['showClubInvolvement', 'Club involvement'],
      ['showArtProjects', 'Art projects'],
    ],
  },
  {
    key: 'grading',
    title: 'Grading',
    fields: [
      ['showGradingSystem', 'Grading system', 'Show the A–F grading key'],
      ['showRatingKey', 'Rating key', 'Show the 1–5 affective rating key'],
    ],
  },
  {
    key: 'psychomotorSkillsSettings',
    title: 'Psychomotor Skills',
    fields: [
      ['showCraftSkills', 'Craft skills'],
      ['showDance', 'Dance'],
      ['showDrama', 'Drama'],
      ['showDrawing', 'Drawing'],
      ['showHandwriting', 'Handwriting'],
      ['showMusicalSkills', 'Musical skills'],
      ['showPhysicalFitness', 'Physical fitness'],
      ['showSports', 'Sports'],
    ],
  },
  {
    key: 'remarksSettings',
    title: 'Remarks',
    fields: [
      ['showAcademicSummary', 'Academic summary', "Principal's comment"],
      ['showBehavioralNote', 'Behavioural note', "Class teacher's comment"],
      ['showGrade', 'Grade', "Show letter grade e.g. 'A'"],
      ['showParentFeedback', 'Parent feedback'],
      ['showRemark', 'Remark', "Show remark e.g. 'Excellent'"],
      ['showSubjectTeacherComment', "Subject teacher's comment"],
    ],
  },
  {
    key: 'reportCardSettings',
    title: 'Report Card',
    fields: [
      ['showReportCardTitle', 'Report card title'],
      ['showReportCardDate', 'Report card date'],
      ['showWatermark', 'Watermark', 'Show the school logo as a watermark'],
    ],
  },
  {
    key: 'schoolDetailsSettings',
    title: 'School Details',
    fields: [
      ['showSchoolLogo', 'School logo'],
      ['showStamp', 'School stamp'],
    ],
  },
  {
    key: 'studentDetailsSettings',
    title: 'Student Details',
    fields: [
      ['showAdmissionNo', 'Admission number'],
      ['showDateOfBirth', 'Date of birth'],
      ['showGender', 'Gender'],
      ['showPicture', 'Picture'],
    ],
  },
];

const rowsOf = (value: unknown): string[][] =>
  Array.isArray(value) ? value.map((r) => (Array.isArray(r) ? r.map((c) => String(c ?? '')) : [])) : [];
const group = (form: Obj, key: string): Obj => (form[key] && typeof form[key] === 'object' ? (form[key] as Obj) : {});

export function ReportPreferencesSection() {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, reportPreferencesForm);
  const setIn = (groupKey: string, field: string, value: unknown) =>
    setForm({ ...form, [groupKey]: { ...group(form, groupKey), [field]: value } });
  const remarks = group(form, 'remarksSettings');
  const card = group(form, 'reportCardSettings');
  return (
    <SavingSection
      id="reports"
      request={() => {
        const prefs = normaliseReportPreferences(form);
        return {
          mutation: REPORT_PREFERENCES_SAVE,
          input: { reportPreferences: prefs },
          rootField: 'reportPreferencesSetup',
          localRecord: { reportPreferences: prefs },
          successMessage: 'Report preferences saved',
        };
      }}
    >
      {reportPreferenceGroups.map((g) => (
        <ToggleGroup
          key={g.key}
          title={g.title}
          groupKey={g.key}
          fields={g.fields}
          values={group(form, g.key)}
          onChange={setIn}
        />
      ))}
      <h3 className={styles.subHeading}>Remark Text</h3>
      <SettingRow label="Default academic summary" editing>
        <textarea
          className={styles.input}
          rows={2}
          aria-label="Default academic summary"
          value={String(remarks.defaultAcademicSummary ?? '')}
          onChange={(e) => setIn('remarksSettings', 'defaultAcademicSummary', e.target.value)}
        />
      </SettingRow>
      <SettingRow label="Default behavioural note" editing>
        <textarea
          className={styles.input}
          rows={2}
          aria-label="Default behavioural note"
          value={String(remarks.defaultBehavioralNote ?? '')}
          onChange={(e) => setIn('remarksSettings', 'defaultBehavioralNote', e.target.value)}
        />
      </SettingRow>
      <SettingRow label="Report card title" editing>
        <input
          className={styles.input}
          aria-label="Report card title"
          value={String(card.reportCardTitle ?? '')}
          onChange={(e) => setIn('reportCardSettings', 'reportCardTitle', e.target.value)}
        />
      </SettingRow>
      <RowsEditor
        title="Grading System"
        columns={['Range', 'Grade', 'Remark']}
        rows={rowsOf(form.gradeSystem)}
        onChange={(rows) => setForm({ ...form, gradeSystem: rows })}
        addLabel="Add grade band"
      />
      <RowsEditor
        title="Rating Keys"
        columns={['Key', 'Description']}
        rows={rowsOf(form.ratingKeys)}
        onChange={(rows) => setForm({ ...form, ratingKeys: rows })}
        addLabel="Add rating key"
      />
    </SavingSection>
  );
}
