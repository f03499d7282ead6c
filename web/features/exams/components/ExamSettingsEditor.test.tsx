// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanExamSettings } from '../utils/examRecords';
import { DEFAULT_EXAM_SETTINGS, DEFAULT_EXAM_TYPE_SETTINGS, type ExamSettings } from '../utils/examSettings';
import { ExamSettingsEditor } from './ExamSettingsEditor';
import { ExamTypeSettingsEditor } from './ExamTypeSettingsEditor';
import { SettingToggle } from './SettingToggle';

afterEach(cleanup);

const CLASSES = [
  { id: 'c1', label: 'JSS 1' },
  { id: 'c2', label: 'JSS 2' },
];
const STUDENTS = [
  { id: 's1', label: 'Ada Obi' },
  { id: 's2', label: 'Bayo Musa' },
  { id: 's3', label: 'Chidi Eze' },
];

/** The editor over a record it keeps, as a form would; the last record handed back is in the output. */
function Editor({ initial }: { initial: unknown }) {
  const [settings, setSettings] = useState<unknown>(initial);
  return (
    <>
      <ExamSettingsEditor settings={settings} onChange={setSettings} classOptions={CLASSES} studentOptions={STUDENTS} />
      <output>{JSON.stringify(settings)}</output>
    </>
  );
}

const handedBack = () => JSON.parse(screen.getByRole('status').textContent!) as ExamSettings;
const open = (title: string) =>
  fireEvent.click(within(screen.getByRole('region', { name: title })).getAllByRole('button')[0]);
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const toggle = (label: string) => screen.getByRole('switch', { name: label });
const NUMBER_FIELDS: Record<string, { title: string; label: string }> = {
  'timing.minBriefingWaitSecs': {
    title: 'Timing',
    label: 'Minimum wait before Begin Exam is enabled (seconds, up to 1800)',
  },
  'timing.lateEntryGracePeriod': { title: 'Timing', label: 'Late Entry Grace (min)' },
  'access.maxAttempts': { title: 'Access', label: 'Max Attempts' },
  'grading.passMark': { title: 'Grading', label: 'Pass Mark (%)' },
  'security.maxViolations': { title: 'Security', label: 'Max Violations' },
};

describe('ExamSettingsEditor', () => {
  it('keeps every section closed until its header is clicked', () => {
    render(<Editor initial={null} />);
    expect(screen.getAllByRole('region').map((r) => r.getAttribute('aria-label'))).toEqual([
      'Timing',
      'Access',
      'Behavior',
      'Grading',
      'Security',
      'Monitoring',
    ]);
    expect(screen.queryByLabelText('Max Attempts')).toBeNull();
    const head = within(screen.getByRole('region', { name: 'Access' })).getAllByRole('button')[0];
    expect(head.textContent).toBe('◎Access▼');
    fireEvent.click(head);
    expect(head.textContent).toBe('◎Access▲');
    expect(field('Max Attempts').value).toBe('1');
    fireEvent.click(head);
    expect(screen.queryByLabelText('Max Attempts')).toBeNull();
  });

  it('shows a missing section’s defaults, and a stored section’s missing field empty', () => {
    render(<Editor initial={JSON.stringify({ timing: { durationMode: 'FIXED', autoSubmitOnEnd: false } })} />);
    open('Timing');
    open('Security');
    expect((screen.getByLabelText('Duration Mode') as HTMLSelectElement).value).toBe('FIXED');
    expect(field('Late Entry Grace (min)').value).toBe('');
    expect(field(NUMBER_FIELDS['timing.minBriefingWaitSecs'].label).value).toBe('');
    expect(toggle('Allow late entry').getAttribute('aria-checked')).toBe('false');
    expect(toggle('Auto-submit on time end').getAttribute('aria-checked')).toBe('false');
    expect(field('Max Violations').value).toBe('3');
    expect(toggle('Prevent tab switching').getAttribute('aria-checked')).toBe('true');
  });

  it('hands back the whole merged record with only the changed field replaced', () => {
    render(<Editor initial={{ behavior: { shuffleQuestions: true } }} />);
    open('Behavior');
    fireEvent.click(toggle('Shuffle questions'));
    expect(handedBack()).toEqual({ ...DEFAULT_EXAM_SETTINGS, behavior: { shuffleQuestions: false } });
    // A field the record lacked shows off; a click turns it on.
    fireEvent.click(toggle('Shuffle answer options'));
    expect(handedBack().behavior).toEqual({ shuffleQuestions: false, shuffleOptions: true });
  });

  it.each([
    ['timing.minBriefingWaitSecs', '2000', 1800],
    ['timing.minBriefingWaitSecs', '1800', 1800],
    ['timing.minBriefingWaitSecs', '0', 0],
    ['timing.minBriefingWaitSecs', '', 0],
    ['timing.minBriefingWaitSecs', 'abc', 0],
    ['timing.lateEntryGracePeriod', '-3', 0],
    ['timing.lateEntryGracePeriod', '', null],
    ['access.maxAttempts', '0', 1],
    ['access.maxAttempts', '4', 4],
    ['grading.passMark', '150', 100],
    ['grading.passMark', 'abc', null],
    ['security.maxViolations', '0', 1],
  ])('%s typed as %j stores %j', (path, typed, stored) => {
    const [section, key] = path.split('.') as [keyof ExamSettings, string];
    const { title, label } = NUMBER_FIELDS[path];
    render(<Editor initial={null} />);
    open(title);
    fireEvent.change(field(label), { target: { value: typed } });
    expect(handedBack()[section]).toEqual({ ...DEFAULT_EXAM_SETTINGS[section], [key]: stored });
    expect(field(label).value).toBe(stored === null ? '' : String(stored));
  });

  it('reads object entries of the access lists as ids, and the record it hands back sends only ids', () => {
    render(
      <Editor
        initial={{
          access: {
            allowedClasses: [{ id: 'c1', name: 'JSS 1', __typename: 'Class' }],
            allowedStudents: [],
            excludedStudents: [{ id: 's3', firstName: 'Chidi', lastName: 'Eze' }, 's1'],
            maxAttempts: 2,
          },
        }}
      />,
    );
    open('Access');
    const classes = within(screen.getByRole('group', { name: 'Allowed Classes' }));
    expect((classes.getByLabelText('JSS 1') as HTMLInputElement).checked).toBe(true);
    classes.getByText('1 selected');
    const excluded = within(screen.getByRole('group', { name: 'Excluded Students' }));
    expect((excluded.getByLabelText('Chidi Eze') as HTMLInputElement).checked).toBe(true);
    excluded.getByText('2 selected');
    expect(within(screen.getByRole('group', { name: 'Allowed Students' })).queryByText(/selected/)).toBeNull();

    fireEvent.click(classes.getByLabelText('JSS 2'));
    expect(handedBack().access.allowedClasses).toEqual(['c1', 'c2']);
    const sent = cleanExamSettings(handedBack())!;
    expect(sent.access).toEqual({
      allowedClasses: ['c1', 'c2'],
      allowedStudents: [],
      excludedStudents: ['s3', 's1'],
      maxAttempts: 2,
    });
  });

  it('shows the release date only for a scheduled release, as its UTC day; clearing it stores null', () => {
    render(<Editor initial={{ grading: { releaseMode: 'AFTER_SUBMISSION', resultReleaseDate: null } }} />);
    open('Grading');
    expect(screen.queryByLabelText('Result Release Date')).toBeNull();
    fireEvent.change(screen.getByLabelText('Release Mode'), { target: { value: 'SCHEDULED' } });
    fireEvent.change(field('Result Release Date'), { target: { value: '2026-12-20' } });
    expect(handedBack().grading).toMatchObject({ releaseMode: 'SCHEDULED', resultReleaseDate: '2026-12-20' });
    fireEvent.change(field('Result Release Date'), { target: { value: '' } });
    expect(handedBack().grading.resultReleaseDate).toBeNull();
  });

  it('shows a stored release time as its UTC day', () => {
    render(
      <Editor initial={{ grading: { releaseMode: 'SCHEDULED', resultReleaseDate: '2026-12-20T23:30:00.000Z' } }} />,
    );
    open('Grading');
    expect(field('Result Release Date').value).toBe('2026-12-20');
  });

  it('shows fields stored with the wrong type empty, and never stores the empty choice of a select', () => {
    render(
      <Editor
        initial={{
          timing: { durationMode: 42 },
          access: { maxAttempts: 'abc', requireApproval: 'yes' },
          grading: { releaseMode: 'SCHEDULED', resultReleaseDate: 5 },
        }}
      />,
    );
    open('Timing');
    open('Access');
    open('Grading');
    const mode = screen.getByLabelText('Duration Mode') as HTMLSelectElement;
    expect(mode.value).toBe('');
    expect(field('Max Attempts').value).toBe('');
    expect(toggle('Require approval to enter').getAttribute('aria-checked')).toBe('false');
    expect(field('Result Release Date').value).toBe('');
    fireEvent.change(mode, { target: { value: '' } });
    expect(handedBack().timing.durationMode).toBe(42);
    fireEvent.change(mode, { target: { value: 'FIXED' } });
    expect(handedBack().timing.durationMode).toBe('FIXED');
  });
});

describe('ExamTypeSettingsEditor', () => {
  function TypeEditor({ initial }: { initial: unknown }) {
    const [settings, setSettings] = useState<unknown>(initial);
    return (
      <>
        <ExamTypeSettingsEditor settings={settings} onChange={setSettings} />
        <output>{JSON.stringify(settings)}</output>
      </>
    );
  }

  it('has its three sections, a missing one at its defaults, and hands back the merged record', () => {
    render(<TypeEditor initial={{ randomization: { shuffleSubjects: false } }} />);
    expect(screen.getAllByRole('region').map((r) => r.getAttribute('aria-label'))).toEqual([
      'Navigation',
      'Randomization',
      'Submission',
    ]);
    open('Randomization');
    open('Submission');
    expect(toggle('Shuffle subjects').getAttribute('aria-checked')).toBe('false');
    expect(toggle('Shuffle sections').getAttribute('aria-checked')).toBe('false');
    expect(toggle('Auto-submit when time is up').getAttribute('aria-checked')).toBe('true');
    fireEvent.click(toggle('Auto-submit when time is up'));
    expect(JSON.parse(screen.getByRole('status').textContent!)).toEqual({
      navigation: DEFAULT_EXAM_TYPE_SETTINGS.navigation,
      randomization: { shuffleSubjects: false },
      submission: { autoSubmitOnTimeUp: false },
    });
  });
});

describe('SettingToggle', () => {
  it.each([true, false])('a click on a switch at %s gives the opposite; a disabled one gives nothing', (checked) => {
    const onChange = vi.fn();
    const { rerender } = render(<SettingToggle label="Allow pause" checked={checked} onChange={onChange} />);
    fireEvent.click(screen.getByRole('switch', { name: 'Allow pause' }));
    expect(onChange).toHaveBeenCalledWith(!checked);
    rerender(<SettingToggle label="Allow pause" checked={checked} onChange={onChange} disabled />);
    fireEvent.click(screen.getByRole('switch', { name: 'Allow pause' }));
    expect(onChange).toHaveBeenCalledTimes(1);
  });
});
