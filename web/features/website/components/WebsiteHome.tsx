import { WEBSITE_LIST_LIMITS, WEBSITE_TEXT_LIMITS as MAX } from '@qen/contract';
import { useDraftSection } from '../hooks/useDraftSection';
import { useWebsite } from '../hooks/useWebsite';
import type { WebsiteHeroSlide } from '../api/websiteOperations';
import { homeFromDraft, type HomeValue } from '../utils/draftMappings';
import { ListItemControls } from './ListItemControls';
import { SaveDraftBar } from './SaveDraftBar';
import { AddItemButton, RichField, TextAreaField, TextField } from './WebsiteFields';
import { WebsiteImageField } from './WebsiteImageField';
import { EditorCard, ItemCard, WebsiteScreen } from './WebsiteScreen';

const EMPTY_SLIDE: WebsiteHeroSlide = { image: '', heading: '', subheading: '', ctaLabel: '', ctaHref: '' };

/** The home page: tagline, hero slides, the welcome message, mission and vision. */
export function WebsiteHome() {
  const { notify } = useWebsite();
  const { value, set, dirty, save, reset, busy, generation } = useDraftSection(homeFromDraft);
  const onError = (message: string) => notify('error', message);
  const slides = value?.heroSlides ?? [];
  // Changes go through the latest value: an upload may finish after other edits.
  const setSlide = (index: number, change: Partial<WebsiteHeroSlide>) =>
    set((old) => ({ ...old, heroSlides: old.heroSlides.map((s, i) => (i === index ? { ...s, ...change } : s)) }));
  const setWelcome = (change: Partial<HomeValue['welcome']>) =>
    set((old) => ({ ...old, welcome: { ...old.welcome, ...change } }));
  return (
    <WebsiteScreen title="Home page" lead="The first things visitors see." ready={value !== null}>
      {value && (
        <>
          <TextField
            label="Tagline"
            hint="A short line under your school's name, e.g. “Nurturing leaders since 1995”."
            value={value.tagline}
            maxLength={MAX.tagline}
            onChange={(tagline) => set('tagline', tagline)}
          />
          <EditorCard
            title="Hero slides"
            hint="Large banners at the top of the home page. With none, your school banner and tagline are shown."
          >
            {slides.map((slide, index) => (
              <ItemCard
                key={`${generation}-${index}`}
                heading={`Slide ${index + 1}`}
                controls={<ListItemControls list={slides} index={index} onChange={(list) => set('heroSlides', list)} />}
              >
                <WebsiteImageField
                  label="Photo"
                  hint="Wide photos work best (at least 1600 px across)."
                  value={slide.image}
                  onChange={(image) => setSlide(index, { image })}
                  onError={onError}
                />
                <TextField
                  label="Heading"
                  value={slide.heading}
                  maxLength={MAX.slideHeading}
                  onChange={(heading) => setSlide(index, { heading })}
                />
                <TextField
                  label="Sub-heading"
                  value={slide.subheading}
                  maxLength={MAX.slideSubheading}
                  onChange={(subheading) => setSlide(index, { subheading })}
                />
                <TextField
                  label="Button text"
                  placeholder="Apply now"
                  value={slide.ctaLabel}
                  maxLength={MAX.slideButtonText}
                  onChange={(ctaLabel) => setSlide(index, { ctaLabel })}
                />
                <TextField
                  label="Button link"
                  placeholder="/admissions"
                  hint="A page on your site (/admissions, /about) or a full web address."
                  value={slide.ctaHref}
                  maxLength={MAX.slideButtonLink}
                  onChange={(ctaHref) => setSlide(index, { ctaHref })}
                />
              </ItemCard>
            ))}
            <AddItemButton
              full={slides.length >= WEBSITE_LIST_LIMITS.heroSlides}
              onClick={() => set('heroSlides', [...slides, { ...EMPTY_SLIDE }])}
            >
              + Add slide
            </AddItemButton>
          </EditorCard>
          <EditorCard title="Welcome message" hint="A note from the head of school, with their photo.">
            <TextField
              label="Name"
              value={value.welcome.name}
              maxLength={MAX.welcomeName}
              onChange={(name) => setWelcome({ name })}
            />
            <TextField
              label="Title"
              placeholder="Principal"
              value={value.welcome.title}
              maxLength={MAX.welcomeTitle}
              onChange={(title) => setWelcome({ title })}
            />
            <WebsiteImageField
              label="Photo"
              value={value.welcome.photo}
              onChange={(photo) => setWelcome({ photo })}
              onError={onError}
            />
            <RichField
              key={generation}
              label="Message"
              value={value.welcome.messageHtml}
              onChange={(messageHtml) => setWelcome({ messageHtml })}
            />
          </EditorCard>
          <EditorCard title="Mission and vision">
            <TextAreaField
              label="Mission"
              value={value.mission}
              maxLength={MAX.mission}
              onChange={(mission) => set('mission', mission)}
            />
            <TextAreaField
              label="Vision"
              value={value.vision}
              maxLength={MAX.vision}
              onChange={(vision) => set('vision', vision)}
            />
          </EditorCard>
          <SaveDraftBar dirty={dirty} busy={busy} onSave={() => void save()} onReset={reset} />
        </>
      )}
    </WebsiteScreen>
  );
}
