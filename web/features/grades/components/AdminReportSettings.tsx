import { useApolloClient } from '@apollo/client';
import { useState, type ReactNode } from 'react';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { setSchool } from '@/core/app/store/schoolSlice';
import { KitButton, KitPage } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { REPORT_PREFERENCES_SETUP } from '../api/reportPreferencesSetup';
import {
  REPORT_CARD_STYLES,
  reportPreferencesToSave,
  reportSettingsFrom,
  type AnalyticsSettings,
  type DisciplinarySettings,
  type ReportSettingsValues,
} from '../utils/reportPreferences';
import { ReportCardPreview } from './ReportCardPreview';
import styles from './AdminReportSettings.module.css';

const ANALYTICS_OPTIONS: ReadonlyArray<readonly [Exclude<keyof AnalyticsSettings, 'showToStudents'>, string]> = [
  ['showClassComparison', 'Class average & rank comparison'],
  ['showTrends', 'Performance trends'],
  ['showStatistics', 'Class-wide statistics'],
];

const DISCIPLINE_OPTIONS: ReadonlyArray<readonly [keyof DisciplinarySettings, string]> = [
  ['showToStudents', 'Show disciplinary records to students'],
  ['showToParents', 'Show disciplinary records to parents'],
];

function Tick({ label, checked, onChange }: { label: string; checked: boolean; onChange: (on: boolean) => void }) {
  return (
    <label className={styles.tick}>
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} />
      {label}
    </label>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={styles.section} aria-label={title}>
      <h2 className={styles.sectionTitle}>{title}</h2>
      {children}
    </section>
  );
}

/**
 * The administrator's report settings: what a student sees of analytics and discipline on their own
 * report, and the report card style. Starts from the signed-in school's stored preferences.
 */
export function AdminReportSettings() {
  const client = useApolloClient();
  const run = useRunMutation();
  const dispatch = useAppDispatch();
  const school = useAppSelector((state) => state.school.school);
  // The school record can arrive after the screen opens (the sign-in answer carries only part of
  // the preferences; the sync brings the rest), so the screen follows the record until the first
  // choice is made, and keeps the choices from then on.
  const [edits, setEdits] = useState<ReportSettingsValues | null>(null);
  const values = edits ?? reportSettingsFrom(school.reportPreferences);
  const setValues = (change: (current: ReportSettingsValues) => ReportSettingsValues) =>
    setEdits((current) => change(current ?? values));
  const [saving, setSaving] = useState(false);
  const { analytics, discipline, style } = values;

  const setAnalytics = (patch: Partial<AnalyticsSettings>) =>
    setValues((current) => ({ ...current, analytics: { ...current.analytics, ...patch } }));
  const setDiscipline = (patch: Partial<DisciplinarySettings>) =>
    setValues((current) => ({ ...current, discipline: { ...current.discipline, ...patch } }));

  const save = async () => {
    const id = typeof school.id === 'string' ? school.id : '';
    if (!id) return;
    const reportPreferences = reportPreferencesToSave(school.reportPreferences, values);
    setSaving(true);
    try {
      const data = await run(
        client.mutate({
          mutation: REPORT_PREFERENCES_SETUP,
          variables: { input: { id, reportPreferences } },
          errorPolicy: 'all',
          fetchPolicy: 'no-cache',
        }),
        'Report settings saved',
        'Could not save settings.',
      );
      // Without this the school record keeps the old values: reopening the screen would show them
      // and a later save (here or in Settings) would send them back.
      if (data) dispatch(setSchool({ id, reportPreferences }));
    } finally {
      setSaving(false);
    }
  };

  return (
    <KitPage
      title="Report settings"
      hint="Control what students see on their own reports, and how reports look"
      actions={
        <KitButton disabled={saving} onClick={() => void save()}>
          {saving ? 'Saving…' : 'Save changes'}
        </KitButton>
      }
    >
      <Section title="Analytics & statistics">
        <p className={styles.note}>
          Admins and teachers always see full stats and analysis on every report, regardless of these settings — this
          only controls what a student sees on their own report.
        </p>
        <Tick
          label="Show analytics section to students"
          checked={analytics.showToStudents}
          onChange={(on) => setAnalytics({ showToStudents: on })}
        />
        {analytics.showToStudents && (
          <div className={styles.options}>
            {ANALYTICS_OPTIONS.map(([key, label]) => (
              <Tick key={key} label={label} checked={analytics[key]} onChange={(on) => setAnalytics({ [key]: on })} />
            ))}
          </div>
        )}
      </Section>
      <Section title="Disciplinary records">
        {DISCIPLINE_OPTIONS.map(([key, label]) => (
          <Tick key={key} label={label} checked={discipline[key]} onChange={(on) => setDiscipline({ [key]: on })} />
        ))}
      </Section>
      <Section title="Report card style">
        <div className={styles.styles}>
          {REPORT_CARD_STYLES.map((card) => {
            const chosen = card.id === style;
            return (
              <button
                key={card.id}
                type="button"
                aria-pressed={chosen}
                aria-label={card.name}
                className={chosen ? `${styles.style} ${styles.chosen}` : styles.style}
                onClick={() => setValues((current) => ({ ...current, style: card.id }))}
              >
                <ReportCardPreview style={card.id} />
                <span className={styles.styleName}>
                  {card.name}
                  {chosen && (
                    <span className={styles.check} aria-hidden="true">
                      ✓
                    </span>
                  )}
                </span>
                <span className={styles.description}>{card.description}</span>
              </button>
            );
          })}
        </div>
      </Section>
    </KitPage>
  );
}
