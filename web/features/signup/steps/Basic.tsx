import { useMutation } from '@apollo/client';
import { mdiArrowRight, mdiImageMultiple, mdiMapMarker, mdiPalette } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState, type FormEvent } from 'react';
import { HexColorPicker } from 'react-colorful';
import { Button } from '@/core/ui/kit/Button';
import { useNotify } from '@/core/ui/kit/useNotify';
import { Upload } from '@/core/ui/images/Upload';
import { Chevron } from '../Chevron';
import { BASIC_SETUP } from '../signupDocuments';
import { useStepSave, type StepProps } from '../useStepSave';
import { isSetupFlagSet } from '../wizardSteps';
import { TextField } from './fields';
import { StepCard } from './StepCard';
import styles from './StepCard.module.css';

export interface Address {
  street: string;
  city: string;
  state: string;
  country: string;
}

type Section = 'address' | 'colour' | 'images' | null;

const text = (value: unknown) => (typeof value === 'string' ? value : value == null ? '' : String(value));

export const addressValid = (address: Address, phone: string) =>
  address.street.length >= 6 &&
  address.city.length >= 3 &&
  address.state.length >= 3 &&
  address.country.length >= 3 &&
  phone.length >= 10;

/** The first reason the details cannot be saved yet, or null. */
export function basicProblem(
  address: Address,
  phone: string,
  themeColor: string,
  logo: string,
  banner: string,
): string | null {
  if (!addressValid(address, phone)) return 'Please fill all fields for address';
  if (!themeColor) return 'Please pick a color';
  if (!logo || !banner) return 'Please upload images for your logo and banner';
  return null;
}

/** Everything the details still lack, in the form's order; empty when they can be saved. */
export function basicMissing(
  address: Address,
  phone: string,
  themeColor: string,
  logo: string,
  banner: string,
): string[] {
  const missing: Array<[boolean, string]> = [
    [address.street.length < 6, 'a street of at least 6 characters'],
    [address.city.length < 3, 'a city'],
    [address.state.length < 3, 'a state'],
    [address.country.length < 3, 'a country'],
    [phone.length < 10, 'a phone number of at least 10 digits'],
    [!themeColor, 'a theme colour'],
    [!logo, 'a logo'],
    [!banner, 'a banner'],
  ];
  return missing.filter(([lacking]) => lacking).map(([, what]) => what);
}

/** "a, b and c". */
function listed(items: readonly string[]): string {
  return items.length < 2 ? (items[0] ?? '') : `${items.slice(0, -1).join(', ')} and ${items[items.length - 1]}`;
}

/** Step 1: the school's address, phone, colour, logo and banner. */
export function Basic(props: StepProps) {
  const { run, saving, progress, school } = useStepSave(props, 'basic setup progress');
  const notify = useNotify();
  const [save] = useMutation(BASIC_SETUP);
  const storedAddress = (school.address ?? {}) as Record<string, unknown>;
  const branding = (school.branding ?? {}) as Record<string, unknown>;
  const [address, setAddress] = useState<Address>({
    street: text(storedAddress.street),
    city: text(storedAddress.city),
    state: text(storedAddress.state),
    country: text(storedAddress.country),
  });
  const [phone, setPhone] = useState(text(school.phone));
  const [themeColor, setThemeColor] = useState(text(branding.themeColor));
  const [logo, setLogo] = useState(text(branding.logo));
  const [banner, setBanner] = useState(text(branding.banner));
  const [open, setOpen] = useState<Section>('address');
  const [touched, setTouched] = useState(false);

  const toggle = (section: Exclude<Section, null>) => setOpen((current) => (current === section ? null : section));
  const setField = (field: keyof Address) => (value: string) =>
    setAddress((current) => ({ ...current, [field]: value }));

  const onSubmit = (event?: FormEvent) => {
    event?.preventDefault();
    setTouched(true);
    const problem = basicProblem(address, phone, themeColor, logo, banner);
    if (problem) {
      notify('error', problem);
      return;
    }
    void run(async () => {
      const { data } = await save({
        variables: {
          input: {
            address,
            phone,
            branding: { banner, logo, themeColor, stamp: '' },
            email: school.email,
            id: school.id,
            name: school.name,
          },
        },
      });
      return data?.basicSetup;
    });
  };

  const valid = {
    address: addressValid(address, phone),
    colour: Boolean(themeColor),
    images: Boolean(logo && banner),
  };
  const invalid = (ok: boolean) => touched && !ok;
  // Said beside the button: the sections that lack something may be folded away.
  const missing = basicMissing(address, phone, themeColor, logo, banner);

  return (
    <StepCard
      heading="Provide Your Organization's Details"
      saving={saving}
      progress={progress}
      checklist={[
        { text: "Enter your organization's name, country, and phone number", isValid: valid.address },
        { text: 'Choose a theme color from a color picker to represent your brand.', isValid: valid.colour },
        {
          text: 'Upload branding materials e.g., a banner image for your dashboard or profile header',
          isValid: valid.images,
        },
        {
          text: 'Review all the entered details and uploaded branding materials',
          isValid: valid.address && valid.colour && valid.images,
        },
        { text: 'Confirm the details to save and continue.', isValid: isSetupFlagSet(school, 'basicSetupCompleted') },
      ]}
    >
      <form className={styles.form} onSubmit={onSubmit}>
        <Chevron
          path={mdiMapMarker}
          text="Set up your school's address"
          open={open === 'address'}
          onClick={() => toggle('address')}
        />
        {open === 'address' && (
          <div className={styles.form}>
            <TextField
              label="Street"
              value={address.street}
              onChange={setField('street')}
              placeholder="e.g. 12 Allen Avenue"
              invalidPlaceholder="Enter a valid street"
              invalid={invalid(address.street.length >= 6)}
            />
            <TextField
              label="City"
              value={address.city}
              onChange={setField('city')}
              placeholder="e.g. Ikeja"
              invalidPlaceholder="Enter a valid city"
              invalid={invalid(address.city.length >= 3)}
            />
            <TextField
              label="State"
              value={address.state}
              onChange={setField('state')}
              placeholder="e.g. Lagos"
              invalidPlaceholder="Enter a valid state"
              invalid={invalid(address.state.length >= 3)}
            />
            <TextField
              label="Country"
              value={address.country}
              onChange={setField('country')}
              placeholder="e.g. Nigeria"
              invalidPlaceholder="Enter a valid country"
              invalid={invalid(address.country.length >= 3)}
            />
            <TextField
              label="Phone number"
              type="tel"
              value={phone}
              onChange={setPhone}
              placeholder="School's phone number"
              invalidPlaceholder="Enter a valid phone number"
              invalid={invalid(phone.length >= 10)}
            />
          </div>
        )}
        <Chevron
          path={mdiPalette}
          text="Choose your school's theme color"
          open={open === 'colour'}
          onClick={() => toggle('colour')}
        />
        {open === 'colour' && (
          <div className={styles.colour}>
            <HexColorPicker color={themeColor || '#1f6feb'} onChange={setThemeColor} />
            <Icon path={mdiPalette} size={0.8} aria-hidden="true" />
            <span>{themeColor || 'No colour yet'}</span>
            <div className={styles.swatch} style={{ background: themeColor || 'transparent' }} aria-hidden="true" />
          </div>
        )}
        <Chevron
          path={mdiImageMultiple}
          text="Upload your school's logo and banner"
          open={open === 'images'}
          onClick={() => toggle('images')}
        />
        {open === 'images' && (
          <div className={styles.form}>
            <Upload
              heading="School logo"
              id="logo"
              folder="logos"
              uploadPlaceholder="Upload logo"
              image={logo}
              isTouched={touched && !logo}
              addHandler={setLogo}
              cancelHandler={() => setLogo('')}
            />
            <Upload
              heading="School banner"
              id="banner"
              folder="banners"
              uploadPlaceholder="Upload banner"
              image={banner}
              isTouched={touched && !banner}
              addHandler={setBanner}
              cancelHandler={() => setBanner('')}
            />
          </div>
        )}
        <div className={styles.buttons}>
          {missing.length > 0 && (
            <p className={styles.missing} role="status">
              Still needed before saving: {listed(missing)}.
            </p>
          )}
          <Button type="submit" className={styles.primary}>
            Save and Continue <Icon path={mdiArrowRight} size={0.7} aria-hidden="true" />
          </Button>
        </div>
      </form>
    </StepCard>
  );
}
