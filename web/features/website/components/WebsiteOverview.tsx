import { useEffect, useState } from 'react';
import { WEBSITE_DOMAIN_MAX, WEBSITE_SUBDOMAIN_MAX } from '@qen/contract';
import { KitBadge, KitButton, KitField, KitInput } from '@/core/ui/compact/kit';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { useWebsite } from '../hooks/useWebsite';
import { domainStatusPill } from '../utils/websiteTables';
import { typedSubdomain } from '../utils/websiteRules';
import { SubmitButton } from './WebsiteFields';
import { EditorCard, WebsiteScreen } from './WebsiteScreen';
import styles from './Website.module.css';

const publishedText = (at: string) =>
  new Date(at).toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });

/** The website's state and what may be done with it: publish, preview, discard, the switch. */
function StatusCard() {
  const { site, busy, publish, discard, rotatePreview, updateSettings } = useWebsite();
  if (!site) return null;
  const live = site.enabled && !!site.publishedAt;
  const discardChanges = async () => {
    // One click would drop every edit not yet published, so it asks first.
    const sure = await confirmDialog('Discard every unpublished change? The draft goes back to what is live now.', {
      confirmLabel: 'Discard changes',
    });
    if (sure) await discard();
  };
  return (
    <EditorCard title="Status">
      <div className={styles.line}>
        <KitBadge tone={live ? 'ok' : 'muted'}>{live ? 'Live' : 'Not live'}</KitBadge>
        <span>{site.publishedAt ? `Last published ${publishedText(site.publishedAt)}` : 'Never published'}</span>
        {site.hasUnpublishedChanges && <KitBadge tone="warn">Unpublished changes</KitBadge>}
      </div>
      {site.siteUrl && (
        <p>
          <a href={site.siteUrl} target="_blank" rel="noopener noreferrer">
            {site.siteUrl}
          </a>
        </p>
      )}
      <div className={styles.line}>
        <KitButton disabled={busy} onClick={() => void publish()}>
          {site.publishedAt ? 'Publish changes' : 'Publish website'}
        </KitButton>
        {site.previewUrl && (
          <a href={site.previewUrl} target="_blank" rel="noopener noreferrer">
            Preview draft
          </a>
        )}
        {site.publishedAt && site.hasUnpublishedChanges && (
          <KitButton kind="danger" disabled={busy} onClick={() => void discardChanges()}>
            Discard unpublished changes
          </KitButton>
        )}
        <KitButton kind="ghost" disabled={busy} onClick={() => void rotatePreview()}>
          New preview link
        </KitButton>
      </div>
      {site.canChangeSettings ? (
        <>
          <label className={styles.check}>
            <input
              type="checkbox"
              checked={site.enabled}
              disabled={busy}
              onChange={(e) =>
                void updateSettings(
                  { enabled: e.target.checked },
                  e.target.checked
                    ? 'Website switched on.'
                    : "Website switched off. Visitors will see it's unavailable.",
                )
              }
            />
            <span>Website is switched on</span>
          </label>
          {!site.enabled && (
            <p className={styles.muted}>While switched off, nobody can open the website, even after publishing.</p>
          )}
        </>
      ) : (
        <p className={styles.muted}>
          {site.enabled ? 'The website is switched on.' : 'The website is switched off.'} Only the school&apos;s admin
          can switch it on or off, or change its address and domains.
        </p>
      )}
    </EditorCard>
  );
}

function AddressCard() {
  const { site, busy, updateSettings } = useWebsite();
  const current = site?.subdomain ?? '';
  const [typed, setTyped] = useState(current);
  useEffect(() => setTyped(current), [current]);
  const trimmed = typed.trim();
  return (
    <EditorCard title="Web address">
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void updateSettings({ subdomain: trimmed }, 'Web address updated.');
        }}
      >
        <KitField label="QEN address" hint="Lowercase letters, numbers and hyphens, e.g. greenfield-academy">
          <KitInput
            value={typed}
            maxLength={WEBSITE_SUBDOMAIN_MAX}
            onChange={(e) => setTyped(typedSubdomain(e.target.value))}
          />
        </KitField>
        <SubmitButton disabled={busy || !trimmed || trimmed === current}>Change address</SubmitButton>
      </form>
    </EditorCard>
  );
}

function DomainsCard() {
  const { site, busy, addDomain, removeDomain } = useWebsite();
  const [typed, setTyped] = useState('');
  const domains = site?.customDomains ?? [];
  return (
    <EditorCard
      title="Your own domain"
      hint="Add your domain, then point it at QEN at your domain registrar (the QEN team will send you the DNS record). We'll connect it and mark it “Connected”."
    >
      {domains.length > 0 && (
        <table>
          <tbody>
            {domains.map((d) => {
              const [words, tone] = domainStatusPill(d.status);
              return (
                <tr key={d.domain}>
                  <td>{d.domain}</td>
                  <td>
                    <KitBadge tone={tone}>{words}</KitBadge>
                  </td>
                  <td>
                    <KitButton kind="ghost" disabled={busy} onClick={() => void removeDomain(d.domain)}>
                      Remove
                    </KitButton>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
      <form
        onSubmit={async (e) => {
          e.preventDefault();
          if (await addDomain(typed.trim())) setTyped('');
        }}
      >
        <KitField label="Domain">
          <KitInput
            value={typed}
            placeholder="www.greenfield.edu.ng"
            maxLength={WEBSITE_DOMAIN_MAX}
            onChange={(e) => setTyped(e.target.value)}
          />
        </KitField>
        <SubmitButton disabled={busy || !typed.trim()}>Add domain</SubmitButton>
      </form>
    </EditorCard>
  );
}

/** The website's overview: its state, publishing, the switch, the address and the school's own domains. */
export function WebsiteOverview() {
  const { site } = useWebsite();
  return (
    <WebsiteScreen
      title="School website"
      lead="A public website for your school. Edit it here, then publish. Parents and visitors only see what you publish."
    >
      <StatusCard />
      {site?.canChangeSettings && (
        <>
          <AddressCard />
          <DomainsCard />
        </>
      )}
    </WebsiteScreen>
  );
}
