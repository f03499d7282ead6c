import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { SCHOOL_ALERT_SETTINGS, UPDATE_SCHOOL_ALERT_SETTINGS } from '../api/alertOperations';
import type { AlertRule, AlertSettingsAnswer } from '../types';
import { disabledAfterToggle } from '../utils/alertText';
import styles from './Alerts.module.css';

const INTRO =
  "Each morning QEN checks your school's records and raises an alert when something needs a look. Serious alerts are sent as a notification; the rest are summarised every Monday. See them under Report Management → Early-Warning Alerts.";

/** The Settings section that switches the daily check and single rules on and off. */
export function AlertSettings() {
  const online = useOnlineStatus();
  return (
    <section aria-label="Early-warning alerts">
      <h2>Early-warning alerts</h2>
      <p>{INTRO}</p>
      {online ? <OnlineAlertSettings /> : <p>Needs a connection.</p>}
    </section>
  );
}

function OnlineAlertSettings() {
  const answer = useQuery(SCHOOL_ALERT_SETTINGS, { fetchPolicy: 'no-cache' });
  const [update] = useMutation(UPDATE_SCHOOL_ALERT_SETTINGS, { errorPolicy: 'all' });
  const run = useRunMutation();
  const [saved, setSaved] = useState<AlertSettingsAnswer | null>(null);
  const [saving, setSaving] = useState(false);
  const settings = saved ?? answer.data?.schoolAlertSettings ?? null;

  const save = async (variables: { enabled?: boolean; disabledRules?: AlertRule[] }) => {
    setSaving(true);
    const done = await run(update({ variables }), 'Saved.');
    setSaving(false);
    if (done && 'updateSchoolAlertSettings' in done) setSaved(done.updateSchoolAlertSettings);
  };

  if (answer.error) return <p role="alert">{answer.error.message}</p>;
  if (!settings) return <p>Loading…</p>;
  return (
    <div>
      <label>
        <input
          type="checkbox"
          checked={settings.enabled}
          disabled={saving}
          onChange={(event) => void save({ enabled: event.target.checked })}
        />{' '}
        Check my school every day
      </label>
      <p>{settings.lastRunAt ? `Last checked ${formatDate(settings.lastRunAt, true)}.` : 'Not checked yet.'}</p>
      {settings.rules.map((rule) => (
        <div key={rule.rule} className={styles.rule}>
          <label>
            <input
              type="checkbox"
              checked={rule.enabled}
              disabled={saving || !settings.enabled}
              onChange={() => void save({ disabledRules: disabledAfterToggle(settings.rules, rule.rule) })}
            />{' '}
            {rule.label}
          </label>
          <span>{rule.description}</span>
          <span className={styles.basis}>{rule.howWorkedOut}</span>
        </div>
      ))}
    </div>
  );
}
