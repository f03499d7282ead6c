/**
 * Integration & API: turning API access on, the API key (shown in full once, right after it is made,
 * then only its end), the webhook address and the origins allowed to call from visitors' browsers.
 */
import { mdiContentCopy, mdiDeleteOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { Info } from '@/core/ui/kit/Info';
import { useNotify } from '@/core/ui/kit/useNotify';
import { apolloClient } from '@/core/sync/apolloClient';
import { errorText } from '@/core/data/errors';
import { API_ACCESS_UPDATE, REGENERATE_API_KEY } from '../api/settingsDocuments';
import { useSettingsPage } from '../SettingsContext';
import { apiAccessForm } from '../settingsForms';
import { SettingRow, ToggleRow } from '../SettingsWidgets';
import { useRecordForm } from '../useRecordForm';
import { SavingSection } from './SavingSection';
import { useSchoolAnswer } from './useSchoolAnswer';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

export function IntegrationSection() {
  const { school, isOnline, track } = useSettingsPage();
  const show = useNotify();
  const keepAnswer = useSchoolAnswer();
  const [form, setForm] = useRecordForm(school, apiAccessForm);
  // The full key lives only here, until the page is left.
  const [revealed, setRevealed] = useState('');
  const [origin, setOrigin] = useState('');
  const [regenerating, setRegenerating] = useState(false);
  const hint = (school.apiAccess as Obj | undefined)?.apiKeyHint as string | undefined;

  const regenerate = async () => {
    if (!school.id) return;
    if (!isOnline) return show('error', 'You must be online to regenerate the key');
    setRegenerating(true);
    try {
      const result = await track(() =>
        apolloClient.mutate({ mutation: REGENERATE_API_KEY, variables: { id: school.id } }),
      );
      const answer = (result.data as { regenerateApiKey?: Obj } | null)?.regenerateApiKey;
      if (!answer?.id) return;
      const access = (answer.apiAccess ?? {}) as Obj;
      keepAnswer({ ...answer, apiAccess: { ...access, apiKey: null } });
      setRevealed(typeof access.apiKey === 'string' ? access.apiKey : '');
      show('success', "New API key created. Copy it now — it won't be shown again.");
    } catch (error) {
      show('error', errorText(error, 'Could not regenerate the API key'));
    } finally {
      setRegenerating(false);
    }
  };

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(revealed);
      show('success', 'API key copied');
    } catch {
      show('error', "Couldn't copy. Select the key and copy it by hand.");
    }
  };

  return (
    <SavingSection
      id="integration"
      request={() => ({
        mutation: API_ACCESS_UPDATE,
        input: { apiAccess: form },
        rootField: 'apiAccessUpdate',
        localRecord: null,
        successMessage: 'Integration settings saved',
      })}
    >
      <Info text="If your school already has its own website, it can use an API key to show the content you publish under School Website — pages, facilities, events, news and policies. The key only reads what you have made public. See Help → School Website for how to connect it." />
      <ToggleRow label="Enable API access" checked={form.enabled} onChange={(v) => setForm({ ...form, enabled: v })} />
      <h3 className={styles.subHeading}>API Key</h3>
      <SettingRow
        label="Key"
        value={
          revealed ? (
            <code data-testid="api-key">{revealed}</code>
          ) : hint ? (
            <code>{hint}</code>
          ) : (
            <em className={styles.notSet}>No key generated yet</em>
          )
        }
      />
      {revealed ? (
        <Info text="Copy this key now and give it to whoever manages your website. It won't be shown again — if it's lost, regenerate it." />
      ) : hint ? (
        <Info text="Only the end of the key is shown. If you've lost the key, regenerate it — the old one stops working straight away." />
      ) : null}
      <div className={styles.buttons}>
        {revealed && (
          <Button onClick={() => void copy()}>
            <Icon path={mdiContentCopy} size={0.7} /> Copy key
          </Button>
        )}
        <Button className={styles.secondary} onClick={() => void regenerate()} disabled={regenerating || !isOnline}>
          Regenerate key
        </Button>
      </div>
      <h3 className={styles.subHeading}>Webhook</h3>
      <SettingRow label="Webhook URL" editing>
        <input
          className={styles.input}
          aria-label="Webhook URL"
          placeholder="https://yourschool.example/webhook"
          value={form.webhookUrl}
          onChange={(e) => setForm({ ...form, webhookUrl: e.target.value })}
        />
      </SettingRow>
      <h3 className={styles.subHeading}>Allowed Origins</h3>
      <Info text="For example https://www.yourschool.example. Needed only if your website calls QEN from visitors' browsers; calls from your website's server don't need one." />
      <ul className={styles.plainList}>
        {form.allowedOrigins.map((o, i) => (
          <li key={`${o}-${i}`} className={styles.listRow}>
            <code>{o}</code>
            <button
              type="button"
              className={styles.iconButton}
              title="Remove"
              onClick={() => setForm({ ...form, allowedOrigins: form.allowedOrigins.filter((x) => x !== o) })}
            >
              <Icon path={mdiDeleteOutline} size={0.75} />
            </button>
          </li>
        ))}
      </ul>
      <div className={styles.buttons}>
        <input
          className={styles.input}
          aria-label="New origin"
          placeholder="https://www.yourschool.example"
          value={origin}
          onChange={(e) => setOrigin(e.target.value)}
        />
        <Button
          onClick={() => {
            const o = origin.trim();
            if (!o) return;
            setForm({ ...form, allowedOrigins: [...form.allowedOrigins, o] });
            setOrigin('');
          }}
        >
          Add
        </Button>
      </div>
    </SavingSection>
  );
}
