import { WEBSITE_TEXT_LIMITS as MAX, isWebsiteColour } from '@qen/contract';
import { useAppSelector } from '@/core/app/store/hooks';
import { KitButton, KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { useDraftSection } from '../hooks/useDraftSection';
import { useWebsite } from '../hooks/useWebsite';
import { lookFromDraft, type LookValue } from '../utils/draftMappings';
import { DEFAULT_ACCENT_COLOUR, colourProblem, mainColourFallback } from '../utils/websiteRules';
import { WEBSITE_FONTS, WEBSITE_LAYOUTS, WEBSITE_SECTIONS, WEBSITE_SOCIALS } from '../utils/websiteTables';
import { SaveDraftBar } from './SaveDraftBar';
import { CheckField, TextAreaField, TextField } from './WebsiteFields';
import { WebsiteImageField } from './WebsiteImageField';
import { EditorCard, WebsiteScreen } from './WebsiteScreen';
import styles from './Website.module.css';

function ColourField({
  label,
  value,
  fallback,
  onChange,
}: {
  label: string;
  value: string;
  fallback: string;
  onChange: (value: string) => void;
}) {
  return (
    <div role="group" aria-label={label}>
      <span className={styles.fieldLabel}>{label}</span>
      <span className={styles.line}>
        <input
          type="color"
          className={styles.swatch}
          aria-label={`${label} picker`}
          value={(isWebsiteColour(value) ? value : fallback).toLowerCase()}
          onChange={(e) => onChange(e.target.value)}
        />
        <KitInput
          aria-label={label}
          value={value}
          placeholder={fallback}
          maxLength={7}
          onChange={(e) => onChange(e.target.value.trim())}
        />
        {value && (
          <KitButton kind="ghost" onClick={() => onChange('')}>
            Use default
          </KitButton>
        )}
      </span>
    </div>
  );
}

/** Which sections the site shows, its colours, font and layout, contact details, social links and search text. */
export function WebsiteLook() {
  const { notify } = useWebsite();
  const themeColor = useAppSelector(
    (state) => (state.school.school as { branding?: { themeColor?: unknown } } | null)?.branding?.themeColor,
  );
  const { value, set, dirty, save, reset, busy } = useDraftSection(lookFromDraft);
  const setPart = <K extends keyof LookValue>(key: K, change: Partial<LookValue[K]>) =>
    set((old) => ({ ...old, [key]: { ...old[key], ...change } }));
  const problem = value ? colourProblem(value.theme.primary, value.theme.secondary) : null;
  return (
    <WebsiteScreen title="Look & settings" lead="What your website shows, and how it looks." ready={value !== null}>
      {value && (
        <>
          <EditorCard title="Sections" hint="Switched-off sections disappear from the menu and their pages.">
            {WEBSITE_SECTIONS.map(([key, label]) => (
              <CheckField
                key={key}
                label={label}
                checked={value.sections[key]}
                onChange={(on) => setPart('sections', { [key]: on })}
              />
            ))}
          </EditorCard>
          <EditorCard title="Colours, font and layout">
            <ColourField
              label="Main colour"
              value={value.theme.primary}
              fallback={mainColourFallback(themeColor)}
              onChange={(primary) => setPart('theme', { primary })}
            />
            <ColourField
              label="Accent colour"
              value={value.theme.secondary}
              fallback={DEFAULT_ACCENT_COLOUR}
              onChange={(secondary) => setPart('theme', { secondary })}
            />
            <KitField label="Font">
              <KitSelect
                options={WEBSITE_FONTS}
                value={value.theme.font}
                onChange={(e) => setPart('theme', { font: e.target.value })}
              />
            </KitField>
            <KitField label="Layout">
              <KitSelect
                options={WEBSITE_LAYOUTS}
                value={value.theme.layout}
                onChange={(e) => setPart('theme', { layout: e.target.value })}
              />
            </KitField>
            <p className={styles.muted}>
              Text colour on buttons and headers is picked automatically so it stays readable.
            </p>
          </EditorCard>
          <EditorCard
            title="Contact details"
            hint="Leave blank to use the email and phone number from your school profile."
          >
            <TextField
              label="Email"
              type="email"
              value={value.contact.email}
              maxLength={MAX.email}
              onChange={(email) => setPart('contact', { email })}
            />
            <TextField
              label="Phone"
              value={value.contact.phone}
              maxLength={MAX.phone}
              onChange={(phone) => setPart('contact', { phone })}
            />
            <TextField
              label="WhatsApp number"
              placeholder="+234…"
              value={value.contact.whatsapp}
              maxLength={MAX.whatsapp}
              onChange={(whatsapp) => setPart('contact', { whatsapp })}
            />
            <TextField
              label="Office hours"
              placeholder="Mon–Fri, 8am–4pm"
              value={value.contact.officeHours}
              maxLength={MAX.officeHours}
              onChange={(officeHours) => setPart('contact', { officeHours })}
            />
          </EditorCard>
          <EditorCard title="Social media">
            {WEBSITE_SOCIALS.map(([key, label]) => (
              <TextField
                key={key}
                label={label}
                placeholder="https://…"
                value={value.socials[key]}
                maxLength={MAX.socialAddress}
                onChange={(link) => setPart('socials', { [key]: link })}
              />
            ))}
          </EditorCard>
          <EditorCard title="Search engines and sharing">
            <TextField
              label="Page title"
              hint="Defaults to your school's name and town."
              value={value.seo.title}
              maxLength={MAX.seoTitle}
              onChange={(title) => setPart('seo', { title })}
            />
            <TextAreaField
              label="Description"
              hint="One or two sentences shown in Google results and link previews."
              value={value.seo.description}
              maxLength={MAX.seoDescription}
              onChange={(description) => setPart('seo', { description })}
            />
            <WebsiteImageField
              label="Sharing image"
              hint="Shown when your website is shared on WhatsApp, Facebook, etc. Defaults to your school banner."
              value={value.seo.ogImage}
              onChange={(ogImage) => setPart('seo', { ogImage })}
              onError={(message) => notify('error', message)}
            />
          </EditorCard>
          {dirty && problem && (
            <p className={styles.notice} role="alert">
              {problem}
            </p>
          )}
          <SaveDraftBar dirty={dirty} busy={busy} onSave={() => void save()} onReset={reset} canSave={!problem} />
        </>
      )}
    </WebsiteScreen>
  );
}
