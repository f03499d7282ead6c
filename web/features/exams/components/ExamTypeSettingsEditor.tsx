import { readExamTypeSettings, type ExamTypeSettings } from '../utils/examSettings';
import { SettingsForm, switches, type SettingsSectionSpec } from './SettingsForm';

const EXAM_TYPE_SECTIONS: readonly SettingsSectionSpec[] = [
  {
    key: 'navigation',
    title: 'Navigation',
    icon: '◷',
    fields: switches(
      ['allowBackNavigation', 'Allow back navigation'],
      ['showOneQuestionAtATime', 'Show one question at a time'],
    ),
  },
  {
    key: 'randomization',
    title: 'Randomization',
    icon: '◆',
    fields: switches(
      ['shuffleSubjects', 'Shuffle subjects'],
      ['shuffleSections', 'Shuffle sections'],
      ['shuffleQuestions', 'Shuffle questions'],
      ['shuffleOptions', 'Shuffle answer options'],
    ),
  },
  {
    key: 'submission',
    title: 'Submission',
    icon: '✎',
    fields: switches(['autoSubmitOnTimeUp', 'Auto-submit when time is up']),
  },
];

export interface ExamTypeSettingsEditorProps {
  /** As stored: a record, its JSON text, or nothing; missing sections show their defaults. */
  settings: unknown;
  onChange: (settings: ExamTypeSettings) => void;
}

/** The settings of one paper; each change hands back the whole record with that one field replaced. */
export function ExamTypeSettingsEditor({ settings, onChange }: ExamTypeSettingsEditorProps) {
  const merged = readExamTypeSettings(settings);
  return <SettingsForm sections={EXAM_TYPE_SECTIONS} settings={merged} onChange={onChange} />;
}
