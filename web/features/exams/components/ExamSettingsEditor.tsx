import {
  boundedNumberFrom,
  briefingWaitFrom,
  MAX_BRIEFING_WAIT_SECS,
  readExamSettings,
  type ExamSettings,
} from '../utils/examSettings';
import type { PickerOption } from './SearchableMultiPicker';
import { SettingsForm, switches, type SettingsSectionSpec } from './SettingsForm';

const atLeast = (min: number, max?: number) => (typed: string) => boundedNumberFrom(typed, min, max);

const EXAM_SECTIONS: readonly SettingsSectionSpec[] = [
  {
    key: 'timing',
    title: 'Timing',
    icon: '◷',
    fields: [
      {
        kind: 'select',
        key: 'durationMode',
        label: 'Duration Mode',
        options: [
          ['PER_STUDENT', 'Per Student'],
          ['FIXED', 'Fixed'],
        ],
      },
      { kind: 'number', key: 'lateEntryGracePeriod', label: 'Late Entry Grace (min)', min: 0, read: atLeast(0) },
      {
        kind: 'number',
        key: 'minBriefingWaitSecs',
        label: 'Minimum wait before Begin Exam is enabled (seconds, up to 1800)',
        min: 0,
        max: MAX_BRIEFING_WAIT_SECS,
        read: briefingWaitFrom,
      },
      ...switches(['lateEntryAllowed', 'Allow late entry'], ['autoSubmitOnEnd', 'Auto-submit on time end']),
    ],
  },
  {
    key: 'access',
    title: 'Access',
    icon: '◎',
    fields: [
      {
        kind: 'picker',
        key: 'allowedClasses',
        label: 'Allowed Classes',
        hint: 'Leave empty to allow every class',
        from: 'classes',
      },
      {
        kind: 'picker',
        key: 'allowedStudents',
        label: 'Allowed Students',
        hint: 'Leave empty to allow every student',
        from: 'students',
      },
      {
        kind: 'picker',
        key: 'excludedStudents',
        label: 'Excluded Students',
        hint: 'Blocks these students even if otherwise allowed',
        from: 'students',
      },
      { kind: 'number', key: 'maxAttempts', label: 'Max Attempts', min: 1, read: atLeast(1) },
      ...switches(
        ['requireApproval', 'Require approval to enter'],
        ['restrictIfFeesOwed', 'Restrict if fees are owed'],
      ),
    ],
  },
  {
    key: 'behavior',
    title: 'Behavior',
    icon: '◆',
    fields: switches(
      ['shuffleQuestions', 'Shuffle questions'],
      ['shuffleOptions', 'Shuffle answer options'],
      ['showOneQuestionAtATime', 'Show one question at a time'],
      ['allowBackNavigation', 'Allow back navigation'],
      ['randomizePerStudent', 'Randomize per student'],
    ),
  },
  {
    key: 'grading',
    title: 'Grading',
    icon: '✎',
    fields: [
      { kind: 'number', key: 'passMark', label: 'Pass Mark (%)', min: 0, max: 100, read: atLeast(0, 100) },
      {
        kind: 'select',
        key: 'releaseMode',
        label: 'Release Mode',
        options: [
          ['IMMEDIATE', 'Immediate'],
          ['AFTER_SUBMISSION', 'After Submission'],
          ['SCHEDULED', 'Scheduled'],
        ],
      },
      {
        kind: 'date',
        key: 'resultReleaseDate',
        label: 'Result Release Date',
        shownWhen: (grading) => grading.releaseMode === 'SCHEDULED',
      },
      ...switches(
        ['showScore', 'Show score to student'],
        ['showCorrectAnswers', 'Show correct answers'],
        ['showStudentAnswers', "Show student's own answers"],
      ),
    ],
  },
  {
    key: 'security',
    title: 'Security',
    icon: '◈',
    fields: [
      { kind: 'number', key: 'maxViolations', label: 'Max Violations', min: 1, read: atLeast(1) },
      ...switches(
        ['preventTabSwitch', 'Prevent tab switching'],
        ['preventCopyPaste', 'Prevent copy & paste'],
        ['fullscreenMode', 'Force fullscreen mode'],
        ['trackFocusLoss', 'Track focus loss'],
        ['autoSubmitOnViolation', 'Auto-submit on max violations'],
      ),
    ],
  },
  {
    key: 'monitoring',
    title: 'Monitoring',
    icon: '○',
    fields: switches(
      ['allowPause', 'Allow invigilator to pause'],
      ['allowResume', 'Allow invigilator to resume'],
      ['allowForceSubmit', 'Allow force submit'],
      ['allowTimeExtension', 'Allow time extension'],
    ),
  },
];

export interface ExamSettingsEditorProps {
  /** As stored: a record, its JSON text, or nothing; missing sections show their defaults. */
  settings: unknown;
  onChange: (settings: ExamSettings) => void;
  classOptions: readonly PickerOption[];
  studentOptions: readonly PickerOption[];
}

/** Every setting of an exam; each change hands back the whole record with that one field replaced. */
export function ExamSettingsEditor({ settings, onChange, classOptions, studentOptions }: ExamSettingsEditorProps) {
  const merged = readExamSettings(settings);
  return (
    <SettingsForm
      sections={EXAM_SECTIONS}
      settings={merged}
      pickerOptions={{ classes: classOptions, students: studentOptions }}
      onChange={onChange}
    />
  );
}
